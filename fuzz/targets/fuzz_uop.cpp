// The UOP container reader on any bytes: it answers or raises one of its errors, and never
// reads outside the container.
#include "core/app/RuntimeException.h"
#include "gamefiles/UOPContainer.h"

using namespace core::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray container = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        UOFiles::LoadUOPBytes(container, QStringLiteral("map0LegacyMUL.uop"),
                              {QStringLiteral("map0xlegacymul"), QStringLiteral("map0legacymul")}, QStringLiteral(".dat"));
    } catch (const RuntimeException&) {
    }
    return 0;
}
