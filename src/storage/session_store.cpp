// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/session_store.h"

namespace lumedra {

SessionStore::~SessionStore() = default;

} // namespace lumedra
