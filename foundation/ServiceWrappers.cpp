/*
 * Prepares everything the media, directory, speech and network service wrappers rely on. It runs
 * the bridge and foundation registrations, then the native set-up, and finally pairs native class
 * names with their C++ wrapper types. Service wrappers call it before they look up or allocate a
 * native class.
 */
#include "foundation/ServiceWrappers.h"

#include "bridge/BridgeWrappers.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/Frameworks.h"
#include "foundation/AVAsset.h"
#include "foundation/AVAssetTrack.h"
#include "foundation/AVMetadataItem.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/ODNode.h"
#include "foundation/NSNetService.h"
#include "foundation/NSNetServiceBrowser.h"
#include "foundation/NSSpeechSynthesizer.h"
#include "foundation/ODSession.h"
#include "native/media/MediaAssets.h"
#include "native/opendirectory/OpenDirectory.h"
#include "native/speech/SpeechEngine.h"

namespace Cocoa {

void RegisterServiceWrappers() {
  // The initialiser of a local static runs once, and threads arriving meanwhile wait for it, so
  // repeated calls are cheap. If a step throws, the next call starts again from the top.
  [[maybe_unused]] static const bool registered = [] {
    RegisterBridgeWrappers();
    RegisterFoundationWrappers();
    LWMediaRegisterClasses();
    LWSpeechInstallEngine();
    RegisterStandInFramework(LWOD_FRAMEWORK_NAME, &LWODLoadFramework);
    RegisterWrapper<AVAsset>("AVAsset");
    RegisterWrapper<AVAssetTrack>("AVAssetTrack");
    RegisterWrapper<AVMetadataItem>("AVMetadataItem");
    RegisterWrapper<ODSession>("ODSession");
    RegisterWrapper<ODNode>("ODNode");
    RegisterWrapper<NSSpeechSynthesizer>("NSSpeechSynthesizer");
    RegisterWrapper<NSNetService>("NSNetService");
    RegisterWrapper<NSNetServiceBrowser>("NSNetServiceBrowser");
    return true;
  }();
}

} // namespace Cocoa
