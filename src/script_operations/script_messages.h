// The messages of a cutting-script rebuild. A rebuild measures panels again and again while it
// sizes them, and a zone's panels can fail the same way dozens of times per seam during a project
// open: every message of the rebuild and of its seam searches therefore goes through one reporter
// per rebuild, which shows a text the first time as a notice that blocks nothing and sends its
// repeats to the log only.
#pragma once

#include <string>
#include <unordered_set>

namespace tv {

class t_arbre_zones;

// The failed panel measures of the rebuild driver, each followed by the zone's identifiers.
inline constexpr const char* kMsgPanelCalcErrorClosed = "Panel calc. error. (-9.SPCSRS) - ";
inline constexpr const char* kMsgPanelCalcErrorCustomRest = "Panel calc. error. (-10.SPCSRS) - ";
inline constexpr const char* kMsgPanelCalcErrorRest = "Panel calc. error. (-11.SPCSRS) - ";
inline constexpr const char* kMsgPanelCalcErrorStopBloc = "Panel calc. error. - stop bloc - ";
// The cross-cut search could not measure the zone's last panel; the block width stands in.
inline constexpr const char* kMsgPanelCalcErrorCustom = "Panel calc. error. (-5.SRCC) - ";
inline constexpr const char* kMsgPanelCalcErrorCrossCut = "Panel calc. error. (-6.SRCCC) - ";
// The distributed search could not measure the zone's last panel (the block width stands in) or
// its trial panel (the target stays).
inline constexpr const char* kMsgPanelCalcErrorDistributedCount = "Panel calc. error. (-4.SRCR) - ";
inline constexpr const char* kMsgPanelCalcErrorDistributedTrial = "Panel calc. error. (-9.SRCR) - ";
// The same for the parallel search.
inline constexpr const char* kMsgPanelCalcErrorParallelCount = "Panel calc. error. (-7.SRCP) - ";
inline constexpr const char* kMsgPanelCalcErrorParallelTrial = "Panel calc. error. (-9.SRCP) - ";
// A strap block: no seam is laid for it (shown without identifiers).
inline constexpr const char* kMsgStrapKindNotHandled = "Pose couture, cas non géré";

class ScriptMessages {
public:
    // The first time within this reporter a notice, afterwards a log line.
    void Report(const std::string& p_text);

private:
    std::unordered_set<std::string> f_shown;
};

// A fresh reporter for the rebuild of the scope, the one before it back afterwards (a rebuild
// started inside another one has its own).
class ScopedScriptMessages {
public:
    ScopedScriptMessages();
    ~ScopedScriptMessages();
    ScopedScriptMessages(const ScopedScriptMessages&) = delete;
    ScopedScriptMessages& operator=(const ScopedScriptMessages&) = delete;

private:
    ScriptMessages f_messages;
    ScriptMessages* f_previous;
};

// Whether a rebuild's reporter is open on this thread.
bool ScriptMessagesReporterOpen();
// Through the reporter of the rebuild in progress on this thread; outside a rebuild every text is
// a notice.
void ReportScriptMessage(const std::string& p_text);
// p_message followed by the zone's identifier, " / " and its global identifier.
void ReportScriptZoneMessage(t_arbre_zones& p_zone, const std::string& p_message);

} // namespace tv
