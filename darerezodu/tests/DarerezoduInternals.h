/*
 * Plain forwarders without checks or state of their own, so tests meet the model's own behaviour;
 * they compile only while Darerezodu befriends this struct.
 */
#pragma once
// The tests' access to the model's private members.
#include "darerezodu/Darerezodu.h"

struct DarerezoduInternals {
  static void Append(Darerezodu& model, const fw::XmlNode& node) { model.Append(node); }
  static int64_t MatchNodes(Darerezodu& model, const fw::XmlNode& node,
                            const std::vector<fw::XmlNode>& list) {
    return model.MatchNodes(node, list);
  }
  static void TrimArrayEntries(Darerezodu& model, std::vector<std::string>& list) {
    model.TrimArrayEntries(list);
  }
  static std::vector<std::string> GetSubclassNamesBCK(const Darerezodu& model) {
    return model.GetSubclassNamesBCK();
  }
  static std::vector<fw::XmlNode> GetXMLDocChildren(const fw::Ref<fw::XmlDocument>& document) {
    return Darerezodu::GetXMLDocChildren(document, false);
  }
  // Affects later reads only: with 100, a file of exactly 100 bytes still loads and a larger one
  // is skipped.
  static void SetFileSizeLimit(Darerezodu& model, uint64_t bytes) { model.mFileSizeLimit = bytes; }
};
