// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

namespace lumedra {

class Page;

/// Where full-window pages open: over the shell, each closing back to the one beneath.
class PageHost
{
public:
    virtual ~PageHost() = default;
    /// Shows @p page over everything and takes ownership of it.
    virtual void pushPage(Page *page) = 0;
    /// Closes @p page (and anything opened over it).
    virtual void closePage(Page *page) = 0;
};

} // namespace lumedra
