#pragma once
// Wave files made in the tests: one second of 8 kHz mono 16-bit silence
// with RIFF INFO tags (title, artist, date).
#include <cstdint>
#include <string>

namespace Cocoa {

inline std::string LittleEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; i++) out += char((value >> (8 * i)) & 0xFF);
  return out;
}

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string padded = body;
  if (padded.size() % 2) padded += '\0';
  return id + LittleEndian(uint32_t(body.size()), 4) + padded;
}

inline std::string TaggedWave() {
  std::string format = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) + LittleEndian(16000, 4) +
                       LittleEndian(2, 2) + LittleEndian(16, 2);
  std::string info = "INFO" + Chunk("INAM", std::string("Wave Title") + '\0') +
                     Chunk("IART", std::string("Wave Artist") + '\0') + Chunk("ICRD", std::string("2019-05-04") + '\0');
  std::string body = "WAVE" + Chunk("fmt ", format) + Chunk("LIST", info) + Chunk("data", std::string(16000, '\0'));
  return "RIFF" + LittleEndian(uint32_t(body.size()), 4) + body;
}

} // namespace Cocoa
