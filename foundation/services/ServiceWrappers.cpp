#include "foundation/services/ServiceWrappers.h"

#include "bridge/services/BridgeWrappers.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/Frameworks.h"
#include "foundation/services/AVAsset.h"
#include "foundation/services/AVAssetTrack.h"
#include "foundation/services/AVMetadataItem.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/services/ODNode.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NSNetServiceBrowser.h"
#include "foundation/services/NSSpeechSynthesizer.h"
#include "foundation/services/ODSession.h"
#include "native/media/MediaAssets.h"
#include "native/opendirectory/OpenDirectory.h"
#include "native/speech/SpeechEngine.h"

namespace Cocoa {

void RegisterServiceWrappers() {
  // The language runs this initialiser once and makes other threads wait until it is done, so no
  // lock is needed. Nothing called inside may call this function again: re-entering the
  // initialiser is undefined.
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
