#pragma once

namespace standin {

class StandIn;

// GET /accountant-export: the meta (the organisation's locations, whether
// payroll goes in: the user's payroll.manage, an owner's too), the workbook,
// or one sheet as CSV (UTF-8, ";", decimal commas) holding that sheet's rows
// of the days from `from` to `to` for one location or "all". Needs
// reports.view and expenses.manage; an unknown sheet is refused.
void installAccountantExport(StandIn &service);

} // namespace standin
