#pragma once

// The files of a golden folder of tests/data (see the README there) that set a case up.
#include "StoreFixture.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace storetest {

using CaseIni = std::map<QString, std::vector<std::pair<QString, QString>>>;

// A small INI reader for the case files (UTF-8): "[section]" lines and "key=value" lines, ";"
// comments; the keys of a section in file order.
inline CaseIni readCaseIni(const QString& path) {
    CaseIni out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            out[section].emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return out;
}

// settings.ini: "[FILE:SECTION]" names one of the installation's settings files and its section.
inline void applyCaseSettings(StoreFixture& f, const QString& path) {
    const core::Installation& inst = f.installation();
    const std::map<QString, QString> files = {{QStringLiteral("VMPOS.INI"), inst.vmposIni()},
                                              {QStringLiteral("Procura.INI"), inst.procuraIni()},
                                              {QStringLiteral("COMMON.INI"), inst.commonIni()},
                                              {QStringLiteral("Numwrite.ini"), inst.numwriteIni()}};
    for (const auto& [where, keys] : readCaseIni(path)) {
        const QString file = where.section(u':', 0, 0), section = where.section(u':', 1);
        const auto it = files.find(file);
        ASSERT_NE(it, files.end()) << "unknown settings file " << file.toStdString();
        for (const auto& [key, value] : keys)
            f.setIni(it->second, section, key, value);
    }
}

// Compares the bytes with the expected file, or with update (STORE_GOLDEN_UPDATE=1) writes them.
inline void compareOrWriteGolden(const QString& expectedPath, const QByteArray& actual, bool update) {
    if (update) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual);
        return;
    }
    const QByteArray expected = fileBytes(expectedPath);
    ASSERT_FALSE(expected.isEmpty()) << "missing " << expectedPath.toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << expectedPath.toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        ASSERT_EQ(int(uchar(actual[i])), int(uchar(expected[i])))
            << expectedPath.toStdString() << " differs first at offset " << i;
}

} // namespace storetest
