// What a replace's plan found on its way (ReplacePlan::facts): the facts
// vornedal-check tells the sysop. The replace itself needs none of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/disk_interface.h"

struct PlanFacts {
  // The facts behind a stop, each set only where its stop says.
  std::string missingPart, lookedIn;
  std::string link, pointsTo;
  uint32_t linkOwner = 0;
  std::string what;
  // What the replace does on its way, one line each, in order: the folders
  // it opens, the links it follows, the temporary file, what it sets.
  std::vector<std::string> steps;
};

// The plan's facts; none where its disk keeps none.
inline const PlanFacts& FactsOf(const ReplacePlan& plan) {
  static const PlanFacts kNone;
  return plan.facts ? *plan.facts : kNone;
}
