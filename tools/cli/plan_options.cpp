#include "tools/cli/plan_options.h"

#include <algorithm>

#include "tools/cli/picture_options.h"

namespace quenlo::cli {

const std::vector<std::string> kPlanValueOptions = {"--connect",  "--order",  "--nearest",
                                                    "--straight", "--engine", "--tolerance"};

namespace {

bool Named(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool ApplyPlanOption(const std::string& name, const std::string& value, PlanOptions& options,
                     std::string& error) {
  if (name == "--engine") {
    if (value != "fast" && value != "reference") {
      error = "--engine takes fast or reference, not '" + value + "'";
      return false;
    }
    options.engine = value == "fast" ? PlannerEngine::kFast : PlannerEngine::kReference;
    return true;
  }
  std::int32_t number = 0;
  if (!ParseWholeNumberStrictly(value, number)) {
    error = name + " needs a whole number, not '" + value + "'";
    return false;
  }
  if (name == "--straight" || name == "--tolerance") {
    if (number != 0 && number != 1) {
      error = name + " takes 0 or 1, not '" + value + "'";
      return false;
    }
    (name == "--straight" ? options.straightLines : options.tolerance) = number;
  } else if (name == "--connect") {
    options.connectOffset = number;
  } else if (name == "--order") {
    options.order = number;
  } else {
    options.nearestOffset = number;
  }
  return true;
}

}  // namespace

bool ParsePlanOptions(const std::vector<std::string>& rest,
                      const std::vector<std::string>& otherValueOptions, PlanOptions& options,
                      std::vector<std::string>* others, std::string& error) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--fast-strokes") {
      options.fastStrokes = true;
      continue;
    }
    const std::string name = arg.substr(0, arg.find('='));
    const bool ours = Named(kPlanValueOptions, name);
    if (!ours && others) {
      others->push_back(arg);
      if (Named(otherValueOptions, name) && arg.find('=') == std::string::npos &&
          i + 1 < rest.size()) {
        others->push_back(rest[++i]);
      }
      continue;
    }
    if (!ours) {
      error = "unknown option " + arg;
      return false;
    }
    std::string value;
    std::string taken;
    if (!TakeOptionValue(rest, i, taken, value, error) ||
        !ApplyPlanOption(name, value, options, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace quenlo::cli
