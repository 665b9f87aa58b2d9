// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <algorithm>
#include <list>
#include <utility>

namespace lumedra {

/**
 * A small map that keeps its keys in insertion order, for the per-year and per-month maps of
 * the records: several computations walk them "in the map's order" (the first staff record
 * of an id wins; a year is saved month by month as the months were first met).
 *
 * References to values stay valid while other keys are inserted or removed, so a caller may
 * hold the live list of one month while another month is created. Lookup is linear; the maps
 * hold a handful of years or at most twelve months.
 */
template <typename K, typename V>
class OrderedMap
{
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }
    void clear() { m_entries.clear(); }

    iterator find(const K &key)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type &e) { return e.first == key; });
    }
    const_iterator find(const K &key) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type &e) { return e.first == key; });
    }
    bool contains(const K &key) const { return find(key) != end(); }

    /// The value of @p key, or nullptr when absent.
    V *value(const K &key)
    {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V *value(const K &key) const
    {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    /// The value of @p key, inserted default-constructed at the end when absent.
    V &operator[](const K &key)
    {
        auto it = find(key);
        if (it != end())
            return it->second;
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }

    /// Sets @p key to @p value: replaced in place when present, appended otherwise.
    V &insert(const K &key, V value)
    {
        V &slot = (*this)[key];
        slot = std::move(value);
        return slot;
    }

    /// Removes @p key; true when it was present.
    bool remove(const K &key)
    {
        auto it = find(key);
        if (it == end())
            return false;
        m_entries.erase(it);
        return true;
    }

    /// The keys in insertion order.
    template <typename List>
    List keysAs() const
    {
        List keys;
        for (const auto &e : m_entries)
            keys.push_back(e.first);
        return keys;
    }

    friend bool operator==(const OrderedMap &a, const OrderedMap &b) { return a.m_entries == b.m_entries; }

private:
    std::list<value_type> m_entries;
};

} // namespace lumedra
