// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace lumedra {

/**
 * The members named in @p names of one object, found in a single walk of its members: what
 * jsonMember gives for each name (the first member of that name; null when absent or when the
 * value is not an object), without searching the object once per name.
 */
template <std::size_t N>
class JsonFields
{
public:
    using Names = std::array<std::string_view, N>;

    JsonFields(const Json &object, const Names &names)
    {
        m_found.fill(nullptr);
        if (!object.is_object())
            return;
        // Stored objects hold their keys in the order of @p names: try the name after the
        // last one found before looking through all of them.
        std::size_t next = 0;
        for (const auto &[key, value] : object.get_ref<const Json::object_t &>()) {
            std::size_t i = next < N && names[next] == key ? next : indexOf(names, key);
            if (i == N)
                continue;
            if (!m_found[i])
                m_found[i] = &value;
            next = i + 1;
        }
    }

    /// The member for names[@p i], or null.
    const Json &operator[](std::size_t i) const
    {
        static const Json null;
        return m_found[i] ? *m_found[i] : null;
    }

private:
    static std::size_t indexOf(const Names &names, std::string_view key)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == key)
                return i;
        }
        return N;
    }

    std::array<const Json *, N> m_found;
};

} // namespace lumedra
