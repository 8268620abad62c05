#pragma once

// Captions both the pages and the jobs show: the wizard's own, and the one its processing
// step runs under.

inline constexpr char kWizardCaption[] = "Kalvor Wizard";
inline constexpr char kRunCaption[] = "Kalvor Wizard - Media Processing";
