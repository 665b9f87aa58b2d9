// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// What a page of the analyses needs in a test: a theme, the recording desktop fake, the
// embedded store with one signed-in account, a clock the test sets, and a host that records
// the pages pushed over the one under test.
#pragma once

#include "support/fake_desktop_services.h"
#include "support/gui_test_helpers.h"
#include "support/local_backend_fixture.h"
#include "ui/kit/page.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace lumedra::test {

class RecordingHost final : public PageHost
{
public:
    void pushPage(Page *page) override
    {
        pushed << QPointer<Page>(page);
        page->resize(1280, 800);
        page->show();
    }
    void closePage(Page *page) override { closed << page; }

    QList<QPointer<Page>> pushed;
    QList<Page *> closed;

    template<typename T>
    T *last() const
    {
        return pushed.isEmpty() ? nullptr : qobject_cast<T *>(pushed.last().data());
    }

    ~RecordingHost() override
    {
        for (const QPointer<Page> &p : pushed)
            delete p.data();
    }
};

struct AnalysisPageFixture
{
    QTemporaryDir dir;
    SignedInLocalBackend account;
    Theme theme;
    FakeDesktopServices desktop;
    AppContext ctx;
    QList<Cliente> clientes;
    RecordingHost host;
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(10, 30));

    AnalysisPageFixture()
    {
        ctx.backend = &account.backend();
        ctx.desktop = &desktop;
        ctx.theme = &theme;
        ctx.clock = [this] { return now; };
        desktop.setExportDir(dir.path());
        QGuiApplication::clipboard()->clear();
    }

    /// Shows @p page at the program's window size and lets it lay out.
    template<typename P>
    std::unique_ptr<P> show(std::unique_ptr<P> page)
    {
        page->resize(1280, 800);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
};

} // namespace lumedra::test
