// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

/**
 * Skips the test when a component it needs is missing from this machine; in CI (CI=true),
 * where the set-up script installs every component, fails instead: CTest counts a skip as a
 * pass, and CI must not go green without the coverage.
 */
#define LUMEDRA_SKIP_OUTSIDE_CI(reason)                                                            \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1StringView("true"))                              \
            FAIL() << (reason) << " (CI installs it: scripts/setup.sh)";                           \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)
