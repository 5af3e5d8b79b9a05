#pragma once

// A store fixture with the staging table filled by the test, and a reflect on it with the day's
// operation log, a recording prompt and a recording shell opener. The registry file maps drive C
// to <tmp>/C, so the FAX folder C:\VMPOS\FAX\ is <tmp>/C/VMPOS/FAX.
#include <scanload/Reflect.h>
#include <scanload/ScanloadSettings.h>
#include <scanload/StagingTable.h>

#include <core/BusinessDay.h>
#include <core/OperationLog.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>
#include <support/StoreFixture.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace scanloadtest {

struct ReflectFixture {
    storetest::StoreFixture fx;
    std::optional<core::Settings> settings;
    std::optional<plat::Registry> registry;
    scanload::ScanloadSettings options;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::BusinessDay> day;
    std::unique_ptr<core::OperationLog> log;

    ReflectFixture() {
        fx.setIni(fx.registryPath(), QStringLiteral("DRIVES"), QStringLiteral("C"), cDrive());
        options.eosExeName = QStringLiteral("C:\\VMPOS\\EOS_VM.BAT");
        options.faxExeName = QStringLiteral("C:\\VMPOS\\FAXSEND.EXE");
    }

    QString cDrive() const { return fx.root() + QStringLiteral("/C"); }
    QString faxFolder() const { return cDrive() + QStringLiteral("/VMPOS/FAX"); }
    QString eosPath() const { return fx.installDir() + QStringLiteral("/EOS.DAT"); }

    // An executable file on drive C (the sending programs).
    QString program(const QString& name) {
        const QString path = cDrive() + QStringLiteral("/VMPOS/") + name;
        QDir().mkpath(cDrive() + QStringLiteral("/VMPOS"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    void stage(qint64 supplier, const QString& code, qint64 qty, qint64 price) {
        scanload::StagingTable t(fx.db());
        t.append({supplier, code, qty, price, qty * price, 0, fx.clock().today()});
        t.flush();
    }

    // Reads the settings and opens the day as the program's start does.
    void open() {
        settings.emplace(fx.settings(core::Program::Scanload));
        registry.emplace(fx.registry());
        day = std::make_unique<core::BusinessDay>(*settings, fx.clock());
        ASSERT_TRUE(day->start());
        log = std::make_unique<core::OperationLog>(*settings, fx.clock(), prompt, day->day());
        log->open();
    }

    scanload::ReflectOutcome run(const scanload::ReflectRequest& request = {QStringLiteral("1"),
                                                                            QStringLiteral("2008/05/02"),
                                                                            QStringLiteral("2")},
                                 const scanload::Reflect::Observer& observer = {}) {
        if (!log)
            open();
        core::StoreServices services{*settings, *registry, fx.db(), fx.clock(), prompt, shell};
        scanload::Reflect reflect(services, options, *day, *log, nullptr);
        return reflect.run(request, observer);
    }

    QByteArray logBytes() const { return storetest::fileBytes(log->path()); }

    // Gives a goods of the master another code, so a slip of it is refused until it is given back.
    void renameGoods(const QString& from, const QString& to) {
        fx.db().exec(QStringLiteral("UPDATE GoodsMst SET 商品コード = :To WHERE 商品コード = :From"),
                     {{QStringLiteral(":To"), to}, {QStringLiteral(":From"), from}});
    }
};

// Another program reflecting on the same store: its own connection, business day, log and prompt.
struct OtherStation {
    core::Settings settings;
    plat::Registry registry;
    core::Database db;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    core::BusinessDay day;
    std::unique_ptr<core::OperationLog> log;

    explicit OtherStation(ReflectFixture& f)
        : settings(f.fx.settings(core::Program::Scanload)), registry(f.fx.registry()),
          db(f.fx.dbConfig(), QStringLiteral("other_station")), day(settings, f.fx.clock()) {
        db.open();
        EXPECT_TRUE(day.start());
        log = std::make_unique<core::OperationLog>(settings, f.fx.clock(), prompt, day.day());
        log->open();
    }

    scanload::ReflectOutcome run(ReflectFixture& f, const scanload::Reflect::Observer& observer = {}) {
        core::StoreServices services{settings, registry, db, f.fx.clock(), prompt, shell};
        scanload::Reflect reflect(services, f.options, day, *log, nullptr);
        return reflect.run({QStringLiteral("1"), QStringLiteral("2008/05/02"), QStringLiteral("2")},
                           observer);
    }
};

} // namespace scanloadtest
