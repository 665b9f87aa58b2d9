// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace lumedra {

/// The one-shot timer of a debounced save; tests put a hand-driven one in its place.
class SaveTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    /// (Re)starts the one-shot countdown.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

/// The real timer.
class QtSaveTimer final : public SaveTimer
{
    Q_OBJECT
public:
    explicit QtSaveTimer(QObject *parent = nullptr);
    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer m_timer;
};

} // namespace lumedra
