#pragma once
// The content of the sample office: a made-up rebar shop with customers, part names and steel grades; five
// current projects, five free numbers (6 to 10) and twenty finished projects (11 to 30); for projects 1 and 2
// processing rows with welds, takeoff registrations, floor-plan marks and wooden data. Every name, address and
// number is invented; the data are fixed, so two runs make the same files.

#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"

#include <QString>

#include <vector>

namespace krm::sample {

// The projects that carry data of their own.
inline constexpr int ProjectsWithData[] = { 1, 2 };

fixtures::RegistrySpec registry();
std::vector<fixtures::Customer> customers();
fixtures::SiteSpec site(int project);
fixtures::TakeoffSpec takeoff(int project);
// The takeoff template in use (the layout of version 6.4) and the newer template (6.6) that replaces it.
fixtures::TakeoffSpec takeoffTemplate();
fixtures::TakeoffSpec newTakeoffTemplate();
fixtures::FloorPlanSpec floorPlan(int project);

// The own company name of STEEL.INI [自社名] 会社名.
QString companyName();

} // namespace krm::sample
