#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// A list of at most N values kept in place: a move's merges and motions never exceed the
// board's cells, and a move is made thousands of times a second (replays, a server's
// checks), so it allocates nothing.
template <typename T, std::size_t N>
class FixedList {
public:
    using value_type = T;
    using iterator = typename std::array<T, N>::iterator;
    using const_iterator = typename std::array<T, N>::const_iterator;

    // Past N the value is dropped; no caller makes more.
    void push_back(const T& value)
    {
        if (m_size < N)
            m_items[m_size++] = value;
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_items[i]; }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.begin() + std::ptrdiff_t(m_size); }

    // Equal to any list of the same values in the same order (tests write a std::vector).
    template <typename Range>
    bool operator==(const Range& other) const
    {
        return std::size_t(std::distance(other.begin(), other.end())) == m_size &&
            std::equal(begin(), end(), other.begin());
    }

private:
    std::array<T, N> m_items; // only the first m_size are ever read
    std::size_t m_size = 0;
};
