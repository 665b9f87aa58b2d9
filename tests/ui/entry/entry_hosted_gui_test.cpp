// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The staff page in hosted mode: the real widgets over the real hosted client and a stand-in
// server over real PostgreSQL, which is stopped mid-session and started again.
#include "entry_fixture.h"

#include "hosted_test_support.h"
#include "storage/year_save_cycle.h"
#include "ui/entry/funcionarios_list_widget.h"
#include "ui/entry/pessoal_page.h"
#include "ui/kit/status_bar.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

struct HostedEntry {
    DevServerInstance server{DevServerOptions{.autoConfirm = true}};
    EntryFixture f{{entryCliente(u"7"_s, u"Café Sol"_s)}, hostedClient(server)};

    /// The staff names stored on the server for client 7 in 2026, in list order.
    QStringList storedNames()
    {
        const auto rows = server.sql(
            u"select coalesce(string_agg(e->>'nome', '|' order by n), '') from public.pessoal_por_ano p, "
            "json_array_elements(p.data) with ordinality as a(e, n) where p.cliente_id = '7' and p.ano = 2026"_s);
        return rows.isEmpty() || rows[0][0].isEmpty() ? QStringList() : rows[0][0].split(u'|');
    }

    int noticesStartingWith(const QString &prefix) const
    {
        int n = 0;
        for (const QString &t : f.desktop.noticeTexts())
            n += t.startsWith(prefix);
        return n;
    }
};

void addEmployee(EntryFixture &f, PessoalPage *page, const QString &nome)
{
    QTest::mouseClick(child<QPushButton>(page, u"addFuncionarioButton"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    child<QLineEdit>(d, u"funcionarioIdEdit"_s)->setText(u"F-"_s + nome);
    child<QLineEdit>(d, u"funcionarioNomeEdit"_s)->setText(nome);
    QTest::mouseClick(child<QPushButton>(d, u"funcionarioSaveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !d->isVisible(); }));
}

} // namespace

TEST(HostedEntry, EditsMadeWhileTheBackEndIsAwayAreStoredOnceItIsBack)
{
    HostedEntry h;
    EntryFixture &f = h.f;
    auto *page = f.openTile<PessoalPage>(f.openHub(u"7"_s, 2026), 1);
    ASSERT_TRUE(page);
    addEmployee(f, page, u"Ana"_s);
    ASSERT_TRUE(waitUntil([&] { return h.storedNames() == QStringList{u"Ana"_s}; }, 10000));

    // The back end goes away: more edits; the failure is said once and nothing typed is lost.
    h.server.stop();
    addEmployee(f, page, u"Bruno"_s);
    ASSERT_TRUE(waitUntil([&] { return page->cycle()->status() == StaffSaveCycle::Status::Error; }, 20000));
    EXPECT_EQ(child<StatusBar>(page, u"pessoalStatusBar"_s)->text(),
              u"Falha ao guardar. Verifica a ligação e permissões."_s);
    auto *list = child<FuncionariosListWidget>(page, u"funcionariosList"_s);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->menuRect(0).center());
    f.window()->findChild<QAction *>(u"editFuncionarioAction"_s)->trigger();
    QDialog *d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    child<QLineEdit>(d, u"funcionarioNomeEdit"_s)->setText(u"Ana Sousa"_s);
    QTest::mouseClick(child<QPushButton>(d, u"funcionarioSaveButton"_s), Qt::LeftButton);
    addEmployee(f, page, u"Carla"_s);
    QTest::qWait(1500); // the later saves fail too
    EXPECT_EQ(h.noticesStartingWith(u"Pessoal não foi guardado. "_s), 1) << "one notice until a save succeeds";
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(h.storedNames(), QStringList{u"Ana"_s});

    // Back again: the next save writes every edit.
    h.server.restart();
    QTest::mouseClick(child<QToolButton>(page, u"pessoalSaveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->cycle()->status() == StaffSaveCycle::Status::Saved; }, 15000));
    EXPECT_EQ(h.storedNames(), (QStringList{u"Ana Sousa"_s, u"Bruno"_s, u"Carla"_s}));
    EXPECT_TRUE(f.desktop.noticeTexts().contains(u"Guardado."_s));
}
