// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_error.h"

#include <utility>

namespace lumedra {

// what() must return a pointer that stays valid after the call, so a UTF-8 copy of the message is
// kept in m_what; it is built from m_message, which is declared and so initialised earlier.
BackendError::BackendError(int httpStatus, QString code, QString message, QString details,
                           QString hint)
    : m_httpStatus(httpStatus)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
    , m_hint(std::move(hint))
    , m_what(m_message.toStdString())
{
}

} // namespace lumedra
