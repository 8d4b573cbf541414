// The editing state held for one game folder: the records read from the
// definitions file, the edited copies not yet saved, the copy on display and
// the lists derived from the records.
#pragma once

#include <string>
#include <vector>

#include "model/name_index.h"
#include "model/records.h"

namespace orvale {

// Distinct effect names of all records, in order of first appearance, each
// as the effects text writes it up to its value ("Influence  ").
using EffectCatalogue = std::vector<std::string>;
// Distinct trigger event names of all records, in order of first appearance;
// the empty name counts when some record has no trigger.
using EventList = std::vector<std::string>;

struct Workspace {
    // Every ancillary of the file, in file order, plus new ones.
    RecordList records;
    // The first record of each name in `records`, kept in step with them:
    // filled by the read, added to with each new ancillary. Saving puts
    // edited copies over records of the same name, which leaves it as it is.
    NameIndex names;
    // One edited copy per edited ancillary, as it was last committed.
    RecordList editedRecords;
    // The record of the ancillary on display: effect values, the trigger and
    // the picture are written into it as they are confirmed.
    AncillaryRecord workingCopy;
    // Index in the "Ancillary:" list of the ancillary on display; -1 for none.
    int shownIndex = -1;
    // Entry of the Current effects list whose value the "Value:" box holds.
    int valueIndex = 0;
    EffectCatalogue effectCatalogue;
    EventList eventList;
};

}  // namespace orvale
