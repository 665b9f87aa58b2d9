// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The floor: a window with one label, nothing else.
#include "app/bench_frame_mark.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {
class FirstFrameQuitter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint pass has reached the screen: the moment the benchmark compares.
            QTimer::singleShot(0, qApp, [] {
                lumedra::writeBenchFrameMark();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    label.resize(1280, 820);
    if (qEnvironmentVariableIsSet("LUMEDRA_BENCH_FIRST_FRAME"))
        label.installEventFilter(new FirstFrameQuitter(&app));
    label.show();
    return app.exec();
}
