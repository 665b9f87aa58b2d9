// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The update gate over the real updater realisation, with small shell scripts standing in for
// the framework's "Update.exe": they answer as told and write down every call.
#include "support/frame_fixture.h"

#include "app/update_gate.h"
#include "storage/update_framework.h"
#include "storage/updater_process.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The gate adds a trailing '/' to this feed, as the expected call logs show.
const QString kFeed = u"https://releases.lumedra.pt/win"_s;

/// How the stand-in updater answers one command.
enum class Does { available, upToDate, fail, hang, restart, returnOnly };

QString shellFor(Does d)
{
    switch (d) {
    case Does::available: return u"echo update-available"_s;
    case Does::upToDate: return u"echo up-to-date"_s;
    case Does::fail: return u"echo 'feed unreachable: 404' >&2; exit 3"_s;
    case Does::hang: return u"exec sleep 30"_s;
    case Does::restart: return u"echo restart"_s;
    case Does::returnOnly: return u"exit 0"_s;
    }
    return {};
}

/// An installed copy: a program folder with the stand-in updater beside it or above it.
struct InstalledCopy {
    QTemporaryDir root;
    QString programDir = root.filePath(u"app-1.0.0"_s);
    QString log = root.filePath(u"calls.log"_s);

    InstalledCopy() { QDir().mkpath(programDir); }

    void updater(Does check, Does apply, bool inParent = true) const
    {
        // The script goes in root, the parent of programDir, or inside programDir itself. It logs
        // all its arguments, then answers by its first argument. A failed open stops only this
        // helper, since ASSERT returns from a void function.
        const QString path = QDir(inParent ? root.path() : programDir).filePath(u"Update.exe"_s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u"#!/bin/sh\necho \"$*\" >> '%1'\ncase \"$1\" in\n  check) %2 ;;\n  apply) %3 ;;\nesac\n"_s
                    .arg(log, shellFor(check), shellFor(apply))
                    .toUtf8());
        f.close();
        // Without the owner's execute bit the script could not be started as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    QStringList calls() const
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // One entry per call; a missing log means no call was made and gives an empty list.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

/// The gate in front of the real root, the way main() puts it.
struct Gate {
    UpdaterProcess framework;
    FrameFixture frame;
    bool ended = false;
    bool rootExistedAtEnd = false;
    std::unique_ptr<UpdateGate> gate;

    Gate(const InstalledCopy &copy, const QString &feed = kFeed)
        : framework(findInstalledUpdater(copy.programDir))
    {
        // The first callback starts the program's frame, the second records that the gate ended
        // and whether a root window existed at that moment.
        gate = std::make_unique<UpdateGate>(framework, feed, [this] { frame.start(); }, [this] {
            ended = true;
            rootExistedAtEnd = rootWindow() != nullptr;
        });
        // Short timeouts keep the hanging cases quick; a test that needs the scripts to finish
        // raises them.
        gate->setTimeouts({300ms, 300ms});
    }

    static QWidget *rootWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"rootWindow"_s)
                return w;
        return nullptr;
    }
    // frame.app is checked first, so window() is never asked for before the program has started.
    bool rootShown() const { return frame.app && frame.window()->isVisible(); }
    QString text(const QString &name) const { return child<QLabel>(gate.get(), name)->text(); }
    QPushButton *button() const { return child<QPushButton>(gate.get(), u"updateGateButton"_s); }
};

QString pidArg()
{
    return QString::number(QCoreApplication::applicationPid());
}

} // namespace

TEST(UpdateGate, ANewerReleaseIsInstalledAndRestartedBeforeAnyWindowOfTheProgramExists)
{
    InstalledCopy copy;
    copy.updater(Does::available, Does::restart);
    Gate g(copy);
    g.gate->setTimeouts({5s, 5s});
    QList<UpdateGateState> seen;
    QObject::connect(g.gate.get(), &UpdateGate::stateChanged, [&](UpdateGateState s) { seen << s; });
    g.gate->check();
    ASSERT_TRUE(waitUntil([&] { return g.ended; }, 10000));
    EXPECT_FALSE(g.rootExistedAtEnd);
    EXPECT_FALSE(g.frame.app);
    // apply must carry the feed with its '/' and --wait-pid with this test process's id.
    EXPECT_EQ(copy.calls(), (QStringList{u"check "_s + kFeed + u'/', u"apply "_s + kFeed + u"/ --wait-pid "_s + pidArg()}));
    // Only checking and updating are seen; the gate never opens the program.
    EXPECT_EQ(seen, (QList<UpdateGateState>{UpdateGateState::checking, UpdateGateState::updating}));
    EXPECT_TRUE(g.gate->isVisible());
    EXPECT_EQ(g.text(u"updateGateTitle"_s), u"Atualização obrigatória"_s);
    EXPECT_EQ(g.text(u"updateGateText"_s), u"A atualizar e a reiniciar o Lumedra..."_s);
    EXPECT_EQ(g.button()->text(), u"A atualizar..."_s);
    EXPECT_FALSE(g.button()->isEnabled());
}

TEST(UpdateGate, NoUpdateOrAHangingUpdaterReachesTheProgram)
{
    struct Case {
        const char *what;
        Does check, apply;
        QStringList calls;
    };
    const QString base = kFeed + u'/';
    const Case cases[] = {
        {"no update", Does::upToDate, Does::restart, {u"check "_s + base}},
        {"hanging check", Does::hang, Does::restart, {u"check "_s + base, u"check "_s + base + u"releases.win.json"_s}},
        {"hanging installation", Does::available, Does::hang,
         {u"check "_s + base, u"apply "_s + base + u" --wait-pid "_s + pidArg()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InstalledCopy copy;
        copy.updater(c.check, c.apply);
        Gate g(copy);
        g.gate->check();
        // In all three cases the program opens instead of staying blocked.
        ASSERT_TRUE(waitUntil([&] { return g.rootShown(); }, 10000));
        EXPECT_EQ(g.gate->state(), UpdateGateState::open);
        EXPECT_FALSE(g.gate->isVisible());
        EXPECT_FALSE(g.ended);
        EXPECT_EQ(copy.calls(), c.calls);
        EXPECT_TRUE(g.frame.gate()) << "the sign-in gate of the program";
    }
}

TEST(UpdateGate, WithoutAnUpdaterOrAFeedTheProgramOpensAtOnceAskingNothing)
{
    InstalledCopy elsewhere;
    elsewhere.updater(Does::available, Does::restart, false);
    QTemporaryDir lone;
    InstalledCopy copy;
    // An empty folder: no updater beside it or one folder up, so none is found.
    copy.programDir = lone.path(); // nothing beside it, nothing above it
    {
        Gate g(copy);
        g.gate->check();
        // Decided before the event loop runs at all.
        EXPECT_TRUE(g.frame.app);
        EXPECT_FALSE(g.gate->isVisible());
        EXPECT_EQ(g.gate->state(), UpdateGateState::open);
    }
    {
        // A feed of only spaces counts as no feed, even though an updater exists.
        Gate g(elsewhere, u"   "_s);
        g.gate->check();
        EXPECT_TRUE(g.frame.app) << "no release feed configured: nothing to ask";
    }
    // Lets any process the gate might have started run before the log is checked for calls.
    QCoreApplication::processEvents();
    EXPECT_TRUE(elsewhere.calls().isEmpty());
}

TEST(UpdateGate, AFailedCheckOrInstallationWaitsForARetry)
{
    InstalledCopy copy;
    copy.updater(Does::fail, Does::restart);
    Gate g(copy);
    g.gate->check();
    ASSERT_TRUE(waitUntil([&] { return g.gate->state() == UpdateGateState::error; }, 10000));
    EXPECT_EQ(copy.calls().size(), 2) << "asked twice";
    EXPECT_FALSE(g.frame.app);
    EXPECT_TRUE(g.gate->isVisible());
    EXPECT_EQ(g.text(u"updateGateTitle"_s), u"Atualizações indisponíveis"_s);
    // The text shown is the failing script's stderr line.
    EXPECT_EQ(g.text(u"updateGateError"_s), u"feed unreachable: 404"_s);
    EXPECT_EQ(g.button()->text(), u"Tentar novamente"_s);

    // Rewriting the script between tries works because every call starts the file anew.
    copy.updater(Does::available, Does::returnOnly);
    QTest::mouseClick(g.button(), Qt::LeftButton);
    // Exit 0 without "restart" leaves the installation unfinished, which the gate shows as
    // updateFailed with its button enabled.
    ASSERT_TRUE(waitUntil([&] { return g.gate->state() == UpdateGateState::updateFailed; }, 10000));
    EXPECT_EQ(g.text(u"updateGateTitle"_s), u"Atualização obrigatória"_s);
    EXPECT_EQ(g.text(u"updateGateText"_s), u"Não foi possível concluir a atualização automática. Tenta novamente."_s);
    EXPECT_TRUE(child<QLabel>(g.gate.get(), u"updateGateError"_s)->isHidden());
    EXPECT_TRUE(g.button()->isEnabled());
    EXPECT_FALSE(g.frame.app);

    copy.updater(Does::upToDate, Does::restart);
    QTest::mouseClick(g.button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return g.rootShown(); }, 10000));
}

TEST(UpdateGate, TheUpdaterIsLookedForBesideTheProgramThenOneFolderUp)
{
    QTemporaryDir root;
    const QString program = root.filePath(u"a/b"_s);
    // A folder with the updater's file name beside the program must not be taken for the updater.
    QDir().mkpath(program + u"/Update.exe"_s); // a folder of that name is not the updater
    const auto place = [](const QString &dir) {
        QFile f(QDir(dir).filePath(u"Update.exe"_s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(findInstalledUpdater(program), QString());
    place(root.path());
    // Only the program's folder and its direct parent are searched.
    EXPECT_EQ(findInstalledUpdater(program), QString()) << "two folders up does not count";
    place(root.filePath(u"a"_s));
    EXPECT_EQ(findInstalledUpdater(program), root.filePath(u"a/Update.exe"_s));
    const QString beside = root.filePath(u"a/c"_s);
    QDir().mkpath(beside);
    place(beside);
    EXPECT_EQ(findInstalledUpdater(beside), root.filePath(u"a/c/Update.exe"_s)) << "beside wins over above";
    // An empty program folder finds nothing.
    EXPECT_EQ(findInstalledUpdater(QString()), QString());
}
