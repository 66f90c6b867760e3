#pragma once
// Our stand-in for the media asset classes: "AVAsset", "AVAssetTrack" and
// "AVMetadataItem" on libavformat. An asset is probed once, synchronously,
// when it is made: its duration, its streams as tracks and its tags and
// attached pictures as metadata items. Only local files open, and only
// demuxers that read nothing but the file itself.
#ifdef __cplusplus
extern "C" {
#endif

// Makes sure the classes are registered with the runtime.
void LWMediaRegisterClasses(void);

#ifdef __cplusplus
}
#endif
