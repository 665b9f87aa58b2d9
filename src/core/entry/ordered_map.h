// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <algorithm>
#include <list>
#include <memory>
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
 *
 * An empty map holds no list at all (one pointer): an employee record carries six month maps,
 * most of them empty, and a portfolio holds thousands of records.
 */
template<typename K, typename V> class OrderedMap {
    using List = std::list<std::pair<K, V>>;

public:
    using value_type = std::pair<K, V>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap &other)
        : m_entries(copyOf(other))
    {
    }
    OrderedMap(OrderedMap &&) noexcept = default;
    OrderedMap &operator=(const OrderedMap &other)
    {
        if (this != &other)
            m_entries = copyOf(other);
        return *this;
    }
    OrderedMap &operator=(OrderedMap &&) noexcept = default;
    ~OrderedMap() = default;

    iterator begin() { return entries().begin(); }
    iterator end() { return entries().end(); }
    const_iterator begin() const { return entries().begin(); }
    const_iterator end() const { return entries().end(); }

    bool isEmpty() const { return !m_entries || m_entries->empty(); }
    int size() const { return m_entries ? static_cast<int>(m_entries->size()) : 0; }
    void clear() { m_entries.reset(); }

    iterator find(const K &key)
    {
        return std::find_if(begin(), end(), [&](const value_type &e) { return e.first == key; });
    }
    const_iterator find(const K &key) const
    {
        return std::find_if(begin(), end(), [&](const value_type &e) { return e.first == key; });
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
        if (!m_entries)
            m_entries = std::make_unique<List>();
        m_entries->emplace_back(key, V {});
        return m_entries->back().second;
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
        m_entries->erase(it);
        return true;
    }

    /// The keys in insertion order.
    template<typename Keys> Keys keysAs() const
    {
        Keys keys;
        for (const auto &e : entries())
            keys.push_back(e.first);
        return keys;
    }

    friend bool operator==(const OrderedMap &a, const OrderedMap &b) { return a.entries() == b.entries(); }

private:
    // An empty map shows the one shared empty list; nothing is ever inserted into it.
    static List &emptyList()
    {
        static List empty;
        return empty;
    }
    List &entries() { return m_entries ? *m_entries : emptyList(); }
    const List &entries() const { return m_entries ? *m_entries : emptyList(); }
    static std::unique_ptr<List> copyOf(const OrderedMap &other)
    {
        return other.isEmpty() ? nullptr : std::make_unique<List>(*other.m_entries);
    }

    std::unique_ptr<List> m_entries;
};

} // namespace lumedra
