// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace lumedra {

class AppShell;
class Backend;
struct AppContext;

/// What a feature's part of the screenshot tour gets: the signed-in window with the demo
/// portfolio, and how to wait and shoot.
struct TourContext {
    QWidget *window = nullptr;
    AppShell *shell = nullptr;
    Backend *backend = nullptr;
    AppContext *ctx = nullptr;
    /// Saves an image under @p name (the theme and language are added to the file name).
    std::function<void(const QImage &image, const QString &name)> save;
    /// Lets the event loop run for @p ms (layouts, timers, loads).
    std::function<QCoro::Task<>(std::chrono::milliseconds ms)> settle;

    /// save() of the whole window as it is now.
    void shoot(const QString &name) const;
};

/// One feature's shots, run once per theme and language with the shell showing and the
/// user signed in; it leaves the shell as it found it (close the pages it opened).
using TourStep = std::function<QCoro::Task<>(TourContext &tour)>;

/// Every feature's shots, in the order they are taken (tour_steps.cpp).
QList<TourStep> tourSteps();

// Each feature's step, in tour_<feature>.cpp.
QCoro::Task<> tourHelp(TourContext &tour);
QCoro::Task<> tourSimulators(TourContext &tour);
QCoro::Task<> tourEntry(TourContext &tour);
QCoro::Task<> tourAnalysis(TourContext &tour);
QCoro::Task<> tourFiles(TourContext &tour);

} // namespace lumedra
