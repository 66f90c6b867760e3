/*
 * Keeps the video formats in a single table macro, from which both the accessors declared here and
 * the rows registered by Initialize() are made, so the two cannot drift apart. Extensions overlap
 * within the table and beyond it: .wmv stands in six rows, from VideoXMsAsf to VideoXMsWvx, while
 * .3gp is also in the sound table and .iso in the archive table. An extension alone therefore
 * settles neither the type nor the kind of media.
 */
#pragma once
// The declared video file types. Initialize() builds and registers them once
// at start-up, in table order; until then every accessor answers Nil.
#include "framework/FileTypeSet.h"

// Accessor, Name, Extensions, MacType, MacCreator, UTI ("" where none is assigned).
#define LOREWRIGHT_VIDEO_FILE_TYPES(ROW) \
  ROW(VideoMatroska, "video/x-matroska", ".mkv;.mk3d;.mka;.mks", "MKV", "TVOD", "") \
  ROW(VideoOgg, "video/ogg", ".ogg;.ogv;.oga;.ogx;.spx;.opus;.ogm", "OggS", "TVOD", "") \
  ROW(ApplicationXQuicktimeplayer, "application/x-quicktimeplayer", ".qtl;.qt", "qtlk", "TVOD", "") \
  ROW(VideoRealplayer, "video/realplayer", ".ram;.rm;.rmvb;.ts;.strm", "????", "????", "") \
  ROW(VideoMisc, "video/misc", ".divx;.h264;.iso;.img;.xvid;.3dsbs;.3dtab;.dvr-ms;.60d;.ajp;.avchd;.bik;.bix;.box;.cam;.dat;.dmf;.dv;.evo;.gvi;.gvp;.mjp;.mxf;.nsv;.nut;.movhd;.movx;.mpv2;.mpv;.omf;.ps;.vfw;.video;.viv;.vivo;.vro;.wrap;.wvx;.wx", "????", "????", "") \
  ROW(Video3gpp, "video/3gpp", ".3gp;.3gpp", "3gpp", "TVOD", "") \
  ROW(Video3gpp2, "video/3gpp2", ".3g2;.3gp2", "3gp2", "TVOD", "") \
  ROW(VideoAvi, "video/avi", ".avi;.vfw;.avi", "VfW ", "TVOD", "") \
  ROW(VideoFlc, "video/flc", ".flc;.fli;.cell;.flic;.flx", "FLI ", "TVOD", "") \
  ROW(VideoFlv, "video/flash", ".flv;.swf", "FLV", "TVOD", "") \
  ROW(VideoMp4, "video/mp4", ".mp4", "mpg4", "TVOD", "") \
  ROW(VideoMpeg, "video/mpeg", ".mpe;.mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa;.m2ts;.m2v", "MPEG", "TVOD", "public.mpeg") \
  ROW(VideoMsvideo, "video/msvideo", ".avi;.vfw", "VfW ", "TVOD", "") \
  ROW(VideoQuicktime, "video/quicktime", ".moov;.mov;.qt;.mqv;.movie", "MooV", "TVOD", "com.apple.quicktime-movie") \
  ROW(VideoSdVideo, "video/sd-video", ".sdv", "sdv ", "TVOD", "") \
  ROW(VideoXDv, "video/x-dv", ".dv;.dif", "dvc!", "TVOD", "") \
  ROW(VideoXM4v, "video/x-m4v", ".m4v", "M4V ", "hook", "") \
  ROW(VideoXMpeg, "video/x-mpeg", ".mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa;.mpe;.mqv", "MPEG", "TVOD", "public.mpeg") \
  ROW(VideoXMsAsf, "video/x-ms-asf", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsAsx, "video/x-ms-asx", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsWm, "video/x-ms-wm", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsWmv, "video/x-ms-wmv", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsWmx, "video/x-ms-wmx", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsWvx, "video/x-ms-wvx", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(VideoXMsvideo, "video/x-msvideo", ".vfw;.avi", "VfW ", "TVOD", "") \
  ROW(VideoVob, "video/vob", ".vob", "VOD", "TVOD", "") \
  ROW(VideoBDMV, "video/bdmv", ".bdmv", "BDMV", "TVOD", "") \
  ROW(VideoDvd, "video/dvd", ".dvdmedia", "DVD", "TVOD", "")

namespace FileTypeVideos {

// Accessor and type name are separate fields and need not mirror each other: VideoFlv carries
// "video/flash" and VideoMatroska "video/x-matroska". Inside the table each row but the last needs
// its closing backslash, and a // comment there would swallow all the rows after it.
LOREWRIGHT_VIDEO_FILE_TYPES(FW_DECLARE_FILE_TYPE)

// The set's types in creation order, the same objects as the accessors'.
inline std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

// Fills this namespace's own pAllFileTypes; being inline, that vector is one object shared by
// every source file that includes this header.
void Initialize();

} // namespace FileTypeVideos
