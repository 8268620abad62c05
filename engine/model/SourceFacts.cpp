#include "engine/model/SourceFacts.h"

#include "engine/model/PageChoices.h"

void KeepFastModeAllowed(PageChoices& choices, const SourceFacts& source) {
    if (source.fastAllowed != 1) choices.fastMode = 0;
}
