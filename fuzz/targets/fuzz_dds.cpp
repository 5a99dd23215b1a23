// The Enhanced Client's DDS facet image reader on any bytes.
#include "core/app/RuntimeException.h"
#include "gamefiles/FacetImageReader.h"

using namespace core::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        FacetImageReader::DecodeDDSImage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                         QStringLiteral("facet00.dds"));
    } catch (const RuntimeException&) {
    }
    return 0;
}
