#pragma once
// What the account code tells servers and SDKs about this build: the
// version text and the channel number (both settings, "/app/build" and
// "/app/channel", falling back to the build's own channel when the setting
// is not a number), and the channel's enumerator name for analytics.

#include "foundation/Channel.h"

#include <string>

namespace Quon::Kesh::BuildInfo {

std::string AppVersion();
int ChannelNumber();
// "QUON_ANDROID_KUAIBAO" and so on; "" for a number outside the enumeration.
std::string ChannelName(ChannelEnum channel);
// The channel name followed by "_Release" or "_Debug".
std::string AnalyticsChannelLabel();

}  // namespace Quon::Kesh::BuildInfo
