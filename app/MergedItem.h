#pragma once
// Builds the merged item of one template and one base item: identity and
// rarity from the template, mechanics from the base item. Neither input is
// changed; whatever the merged item takes over is copied into its document.
#include "app/BaseItem.h"
#include "app/ItemTemplate.h"
#include "framework/Xml.h"

namespace MergedItem {

// Appends the merged item to `outputRoot` and returns it.
fw::XmlNode Build(const fw::XmlNode& outputRoot, const ItemTemplate& itemTemplate, const BaseItem& base);

} // namespace MergedItem
