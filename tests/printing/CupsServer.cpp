/*
 * Runs a private CUPS scheduler in a temporary folder, with queues that write their jobs to PDF
 * files. start writes the configuration, launches cupsd and points CUPS_SERVER at its socket; only
 * then can addQueue and the query methods reach it. Those methods call the CUPS command-line tools
 * through run and read their text output. waitForJobs should come before a queue's output file is
 * read, and the destructor stops the scheduler.
 */
#include "CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace printingtest {

namespace {

// A PDF printer: the job goes through CUPS's PDF filter (page size, orientation, page selection)
// and reaches the device as PDF. A4, and the 40 × 30 mm label stock (113 × 85 points).
constexpr const char* Ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SHOPPDF.PPD"
*Manufacturer: "Shop"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize w113h85/40 x 30 mm: "<</PageSize[113 85]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion w113h85/40 x 30 mm: "<</PageSize[113 85]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea w113h85/40 x 30 mm: "0 0 113 85"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension w113h85/40 x 30 mm: "113 85"
)ppd";

// The flush is part of the result because write may only fill a buffer: a full disk can show up as
// late as that.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// The search path of an ordinary user often lacks the sbin folders, so they are tried second.
QString cupsd() {
    const QString found = QStandardPaths::findExecutable(u"cupsd"_s);
    return found.isEmpty() ? QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s}) : found;
}

QString tool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s}) : found;
}

} // namespace

// Returns an empty text when everything is there, otherwise one message that names all absent
// items together. start does not repeat this check.
QString CupsServer::missing() {
    QStringList absent;
    if (cupsd().isEmpty())
        absent << u"cupsd"_s;
    for (const char* name : {"lpadmin", "lpstat", "pdfinfo", "pdftotext", "zbarimg", "pdftoppm"})
        if (tool(QString::fromLatin1(name)).isEmpty())
            absent << QString::fromLatin1(name);
    // The filter is not on the search path. It is looked for below /usr/lib/cups, the folder that
    // start sets as ServerBin.
    if (!QFile::exists(u"/usr/lib/cups/filter/pdftopdf"_s))
        absent << u"/usr/lib/cups/filter/pdftopdf"_s;
    if (absent.isEmpty())
        return {};
    return u"not installed: %1 (Debian's cups, poppler-utils and zbar-tools; scripts/setup-deps "
           u"installs them)"_s.arg(absent.join(u", "_s));
}

// Asks the scheduler to end, and kills it if it is still there after 10 seconds. This runs before
// the members are destroyed, so the process is gone by the time its folder is.
CupsServer::~CupsServer() {
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(10000);
        }
    }
}

// Returns the standard output and the error output as one text, also on failure, so callers can
// put it into their messages. ok may be null. A tool still running after 60 seconds counts as
// failed.
QString CupsServer::run(const QString& program, const QStringList& args, bool* ok) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool(program), args);
    const bool finished = p.waitForFinished(60000);
    // An exit code means something only after a normal exit, so the order of these checks matters.
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAll());
}

// On failure it returns false and sets error, which must not be null. A scheduler already launched
// by then is left to the destructor.
bool CupsServer::start(QString* error) {
    if (!m_dir.isValid()) {
        *error = u"cannot make a temporary folder"_s;
        return false;
    }
    const QString root = m_dir.path();
    // The scheduler runs its filters as another user: they must reach the spool.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // mkpath also makes the parents, so etc/ppd gives the etc folder that the configuration files
    // go into.
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out"})
        QDir().mkpath(root + u'/' + QString::fromLatin1(sub));
    const QString socket = root + u"/cups.sock"_s;
    const QByteArray files = u"ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                             u"CacheDir %1/cache\nStateDir %1/state\nServerBin /usr/lib/cups\n"
                             u"DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                             u"ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nFileDevice Yes\n"
                             u"SystemGroup root\n"_s.arg(root)
                                 .toUtf8();
    // The socket is the only address listened on, so this scheduler takes no network port and does
    // not clash with one the system already runs.
    const QByteArray conf =
        u"Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\n"
        u"DefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
        u"<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        u"<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(socket)
            .toUtf8();
    if (!writeFile(root + u"/etc/cups-files.conf"_s, files) ||
        !writeFile(root + u"/etc/cupsd.conf"_s, conf) || !writeFile(root + u"/shop-pdf.ppd"_s, Ppd)) {
        *error = u"cannot write the scheduler's configuration in "_s + root;
        return false;
    }
    // Set for the whole process, so the tools started by run and any CUPS client code inside the
    // test inherit it. It must come before the first lpstat call, which would otherwise ask the
    // system's scheduler.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setStandardOutputFile(root + u"/log/stdout"_s);
    m_cupsd->setStandardErrorFile(root + u"/log/stderr"_s);
    // With -f the scheduler stays in the foreground. Without it the process would fork and end,
    // and m_cupsd would no longer stand for the running scheduler.
    m_cupsd->start(
        cupsd(), {u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s, root + u"/etc/cups-files.conf"_s});
    if (!m_cupsd->waitForStarted(10000)) {
        *error = u"cupsd did not start: "_s + m_cupsd->errorString();
        return false;
    }
    // Answering once its socket is there; a scheduler that stopped at its configuration says why.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        bool ok = false;
        run(u"lpstat"_s, {u"-r"_s}, &ok);
        // Both are needed: lpstat must succeed and the socket of this very scheduler must exist.
        if (ok && QFile::exists(socket))
            return true;
        // Serves as the 50 ms pause between two tries as well. It returns true only when the
        // process has ended, so a bad configuration is reported without waiting out the 30
        // seconds.
        if (m_cupsd->waitForFinished(50)) {
            *error = u"cupsd stopped: "_s + log();
            return false;
        }
    }
    *error = u"cupsd did not answer: "_s + log();
    return false;
}

// Needs a started scheduler. The queue prints to the file named by output, with the page sizes of
// the PPD that start wrote.
bool CupsServer::addQueue(const QString& name, bool isDefault, QString* error) {
    bool ok = false;
    // The -E after -p enables the queue and lets it accept jobs. In front of -p the same switch
    // would ask for encryption.
    const QString out = run(u"lpadmin"_s,
                            {u"-p"_s, name, u"-E"_s, u"-v"_s, u"file://"_s + output(name), u"-P"_s,
                             m_dir.path() + u"/shop-pdf.ppd"_s},
                            &ok);
    if (ok && isDefault)
        run(u"lpadmin"_s, {u"-d"_s, name}, &ok);
    if (!ok)
        *error = u"lpadmin: "_s + out;
    return ok;
}

// addQueue uses this path as the queue's device, so the two must stay in step. The file need not
// exist until a job has been printed.
QString CupsServer::output(const QString& queue) const {
    return m_dir.path() + u"/out/"_s + queue + u".pdf"_s;
}

// One name per line. Skipping empty parts drops the one after the last line break, so no queues
// gives an empty list.
QStringList CupsServer::queues() const {
    return run(u"lpstat"_s, {u"-e"_s}).split(u'\n', Qt::SkipEmptyParts);
}

QString CupsServer::defaultQueue() const {
    // "system default destination: NAME"
    const QString line = run(u"lpstat"_s, {u"-d"_s}).trimmed();
    // For "system default destination: Shop" the text after the colon and space is Shop. A reply
    // without that separator gives an empty string.
    const qsizetype colon = line.lastIndexOf(u": "_s);
    return colon < 0 ? QString() : line.mid(colon + 2);
}

// Counts the lines of the listing, one for each job. The count covers all queues since the
// scheduler started, so a test should compare it with an earlier count.
int CupsServer::completedJobs() const {
    return int(run(u"lpstat"_s, {u"-W"_s, u"completed"_s, u"-o"_s}).split(u'\n', Qt::SkipEmptyParts).size());
}

// Waits until no job is listed as pending, for 60 seconds at most, then compares two counts. On
// failure error is written, so it must not be null.
bool CupsServer::waitForJobs(QString* error) const {
    const QDeadlineTimer deadline(60000);
    while (!run(u"lpstat"_s, {u"-o"_s}).trimmed().isEmpty()) {
        if (deadline.hasExpired()) {
            *error = u"jobs still waiting: "_s + run(u"lpstat"_s, {u"-o"_s}) + log();
            return false;
        }
        QThread::msleep(50);
    }
    // With 3 jobs in all and 2 of them completed the counts differ, and the result is false with
    // the end of the log in error.
    const int all =
        int(run(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s}).split(u'\n', Qt::SkipEmptyParts).size());
    if (all != completedJobs()) {
        *error = u"a job did not complete: "_s + log();
        return false;
    }
    return true;
}

// Gives the last 4000 bytes of the error log and the last 2000 of the error output, enough for a
// message. A file that cannot be opened adds nothing, so this works before the scheduler has
// written any log.
QString CupsServer::log() const {
    QFile f(m_dir.path() + u"/log/error_log"_s);
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000)) : QString();
    QFile e(m_dir.path() + u"/log/stderr"_s);
    if (e.open(QIODevice::ReadOnly))
        text += QString::fromLocal8Bit(e.readAll().right(2000));
    return text;
}

} // namespace printingtest
