/*
 * Expands one list of names and files into an enum, a table of file names and the accessor
 * functions, so that an enumerator is also its row in the table. An accessor goes through
 * picture(), which fills the row's cached image on demand and leaves it there until ResetCache.
 */
#include "core/ui/NamedPictures.h"

#include "platform/ResourcePictures.h"
#include "platform/Services.h"

#include <QLatin1String>

namespace core::ui {

namespace NamedPictures {
namespace {

enum class Id {
#define CORVANDEL_PICTURE_ID(name, file) name,
    CORVANDEL_NAMED_PICTURES(CORVANDEL_PICTURE_ID)
#undef CORVANDEL_PICTURE_ID
    Count
};

struct Entry {
    const char* file;
    QImage cached;
};

Entry* entries()
{
    static Entry table[] = {
#define CORVANDEL_PICTURE_ENTRY(name, file) {file, {}},
        CORVANDEL_NAMED_PICTURES(CORVANDEL_PICTURE_ENTRY)
#undef CORVANDEL_PICTURE_ENTRY
    };
    // An Id indexes the table without a range check, so the two must have the same length.
    static_assert(std::size(table) == std::size_t(Id::Count));
    return table;
}

// The two check boxes are read as a picture of several sizes, of which they ship one.
bool readsAsList(Id id)
{
    return id == Id::check_true_3x || id == Id::check_false_3x;
}

QImage picture(Id id)
{
    Entry& entry = entries()[int(id)];
    if (!entry.cached.isNull())
        return entry.cached;
    auto& reader = platform::service<platform::ResourcePictures>();
    const QString file = QLatin1String(entry.file);
    entry.cached = readsAsList(id) ? reader.readList(QStringList{file}) : reader.read(file);
    return entry.cached;
}

} // namespace

#define CORVANDEL_DEFINE_PICTURE(name, file)                                                              \
    QImage name() { return picture(Id::name); }
CORVANDEL_NAMED_PICTURES(CORVANDEL_DEFINE_PICTURE)
#undef CORVANDEL_DEFINE_PICTURE

void ResetCache()
{
    // QImage shares its data by reference count, so pictures already handed out stay valid.
    for (int i = 0; i < int(Id::Count); ++i)
        entries()[i].cached = QImage();
}

} // namespace NamedPictures

} // namespace core::ui
