// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Test mode points standard locations away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("LumedraTest"));
    QCoreApplication::setApplicationName(QStringLiteral("LumedraTest"));
    // The C locale keeps number and date formatting the same on every machine.
    QLocale::setDefault(QLocale::c());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
