/*
 * Appends "_cache" to the writable program folder, passing an empty result through.
 */
#include "geodata/MapCache.h"

#include "document/ProgramInfo.h"

namespace torva {

std::u16string MapCacheFolder()
{
    const std::u16string folder = GetWritableProgramFolder();
    return folder.empty() ? std::u16string() : folder + u"_cache";
}

}  // namespace torva
