/*
 * Looks up the Carbon bundle by its identifier, keeping nothing between calls.
 */
#include "corefoundation/CarbonBundle.h"

#include "corefoundation/CFBundle.h"

namespace Carbon {

fw::Ref<CoreFoundation::CFBundle> Bundle() { return CoreFoundation::CFBundle::NewCFBundleFromID("com.apple.Carbon"); }

} // namespace Carbon
