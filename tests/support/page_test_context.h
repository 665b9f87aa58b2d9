// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "storage/client_rows.h"
#include "support/fake_desktop_services.h"
#include "support/gui_test_helpers.h"
#include "support/local_backend_fixture.h"
#include "ui/kit/page.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <QTemporaryDir>

namespace lumedra::test {

/// A host that keeps the pages it is given and records which were closed.
class RecordingHost final : public PageHost
{
public:
    void pushPage(Page *page) override { pushed << page; }
    void closePage(Page *page) override { closed << page; }

    QList<Page *> pushed;
    QList<Page *> closed;
};

/**
 * What a full-window page needs, for real: the embedded store on a temporary file with a user
 * signed in, the recording desktop, a theme, a fixed clock and the shell's client list.
 */
struct PageTestContext {
    SignedInLocalBackend store;
    FakeDesktopServices desktop;
    Theme theme;
    AppContext ctx;
    RecordingHost host;
    QList<Cliente> clientes;
    QTemporaryDir dir;

    static QDateTime fixedNow() { return QDateTime(QDate(2026, 5, 4), QTime(10, 30, 15, 250)); }

    PageTestContext()
    {
        ctx.backend = &store.backend();
        ctx.desktop = &desktop;
        ctx.theme = &theme;
        ctx.clock = [] { return fixedNow(); };
        desktop.setExportDir(dir.filePath(QStringLiteral("exports")));
    }

    /// The client's `clientes` row, which rows of other tables refer to.
    void storeCliente(const Cliente &c)
    {
        await(store->from(QStringLiteral("clientes")).upsert(c.toDb(store.userId()), clientesConflictTarget).execute());
    }

    /// Shows @p page in a window of the tour's size and makes it the active one.
    static void show(QWidget *page)
    {
        page->resize(1280, 800);
        page->show();
        QApplication::setActiveWindow(page);
        QCoreApplication::processEvents();
    }
};

/// Types @p text into @p edit as a user does (focus, select all, keys), then Return.
inline void typeInto(QLineEdit *edit, const QString &text, bool finish = true)
{
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    if (finish)
        QTest::keyClick(edit, Qt::Key_Return);
}

/// Pastes @p text over the whole of @p edit in one edit, as Ctrl+V does.
inline void pasteInto(QLineEdit *edit, const QString &text)
{
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace lumedra::test
