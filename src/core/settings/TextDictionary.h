#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace core::settings {

// A dictionary keyed by text in which keys that differ only in letter case are one key.
// It keeps its entries in the order they were first added (a replaced value keeps its
// place), and the key keeps the spelling it was first added with.
template <class V>
class TextDictionary {
public:
    using Entry = std::pair<QString, V>;

    bool contains(const QString& key) const { return mIndex.contains(fold(key)); }
    int size() const { return int(mEntries.size()); }
    bool isEmpty() const { return mEntries.isEmpty(); }

    /// The value under `key`, or `fallback` when there is none.
    V value(const QString& key, const V& fallback = V()) const
    {
        const auto it = mIndex.constFind(fold(key));
        return it == mIndex.constEnd() ? fallback : mEntries.at(*it).second;
    }

    /// Stores `value` under `key`; true when the key was new.
    bool insert(const QString& key, const V& value)
    {
        const QString folded = fold(key);
        const auto it = mIndex.constFind(folded);
        if (it != mIndex.constEnd()) {
            mEntries[*it].second = value;
            return false;
        }
        mIndex.insert(folded, int(mEntries.size()));
        mEntries.append(Entry(key, value));
        return true;
    }

    bool remove(const QString& key)
    {
        const auto it = mIndex.constFind(fold(key));
        if (it == mIndex.constEnd())
            return false;
        mEntries.removeAt(*it);
        reindex();
        return true;
    }

    void clear()
    {
        mEntries.clear();
        mIndex.clear();
    }

    /// The stored spelling of `key`, or `key` itself when absent.
    QString storedKey(const QString& key) const
    {
        const auto it = mIndex.constFind(fold(key));
        return it == mIndex.constEnd() ? key : mEntries.at(*it).first;
    }

    const QList<Entry>& entries() const { return mEntries; }
    QStringList keys() const
    {
        QStringList result;
        for (const auto& e : mEntries)
            result << e.first;
        return result;
    }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }
    void reindex()
    {
        mIndex.clear();
        for (int i = 0; i < mEntries.size(); ++i)
            mIndex.insert(fold(mEntries.at(i).first), i);
    }

    QList<Entry> mEntries;
    QHash<QString, int> mIndex;
};

} // namespace core::settings
