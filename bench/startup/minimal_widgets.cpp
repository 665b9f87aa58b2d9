// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The floor: a window with one label, nothing else.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
/// Writes the moment of the first shown frame (steady clock, nanoseconds) to the file named by
/// LUMEDRA_BENCH_MARK_FILE, so the start-up benchmark can leave the program's exit out.
void writeFrameMark()
{
    const QByteArray path = qgetenv("LUMEDRA_BENCH_MARK_FILE");
    if (path.isEmpty())
        return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    if (std::FILE *f = std::fopen(path.constData(), "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(ns));
        std::fclose(f);
    }
}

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
                writeFrameMark();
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
