// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QObject>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace lumedra::test {

/// The child of @p root named @p name; fails the test listing the names present when missing.
template<typename T>
T *child(QObject *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found) {
        QStringList names;
        for (QObject *o : root->findChildren<QObject *>())
            if (!o->objectName().isEmpty())
                names << o->objectName();
        ADD_FAILURE() << "no child named " << name.toStdString() << "; present: "
                      << names.join(QStringLiteral(", ")).toStdString();
    }
    return found;
}

/// Processes events until @p predicate holds or @p timeoutMs passes; reports a failure on time-out.
inline bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 5000)
{
    const bool ok = QTest::qWaitFor(predicate, timeoutMs);
    if (!ok)
        ADD_FAILURE() << "condition not met within " << timeoutMs << " ms";
    return ok;
}

} // namespace lumedra::test
