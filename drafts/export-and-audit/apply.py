import re,shutil,os
W='/work/wt/cf101'
S='/tmp/cf101/106'
def edit(p, old, new, count=1):
    path=os.path.join(W,p); s=open(path).read()
    assert old in s, (p, old[:60])
    s=s.replace(old,new,count); open(path,'w').write(s)
# new files
for src,dst in [('accountant_export_l.json','src/i18n/accountant_export_l.json'),('audit_l.json','src/i18n/audit_l.json')]:
    shutil.copy(os.path.join(S,src), os.path.join(W,dst))
for root,dirs,files in os.walk(S):
    for f in files:
        rel=os.path.relpath(os.path.join(root,f),S)
        if rel.split('/')[0] in ('src','tests','standin'):
            os.makedirs(os.path.dirname(os.path.join(W,rel)),exist_ok=True)
            shutil.copy(os.path.join(root,f), os.path.join(W,rel))
# stand-in: the old routes out, the new installers in
p='standin/routes_office.cpp'
path=os.path.join(W,p); s=open(path).read()
a=s.index('    service.route("GET", QStringLiteral("/api/pos/{loc}/accountant-export")')
b=s.index('    service.route("GET", QStringLiteral("/api/pos/{loc}/forecast")')
s=s[:a]+'    installAccountantExport(service);\n    installAuditLog(service);\n'+s[b:]
s=s.replace('#include "office_figures.h"\n','#include "accountant_export.h"\n#include "audit_trail.h"\n#include "office_figures.h"\n',1)
open(path,'w').write(s)
edit(p,"""        applyStaffCard(service, location, member, body);
        service.state()["staff"].push_back(member);""","""        applyStaffCard(service, location, member, body);
        service.state()["staff"].push_back(member);
        recordAudit(service, location, "staff.create", QStringLiteral("Добавлен сотрудник"), textOf(body, "userId"),
                    Json{{"reason", member.value("name", Json())}});""")
edit(p,"""        applyStaffCard(service, location, *member, body);
        return Reply::json(Json{{"staff", staffCard(*member, true)}});""","""        applyStaffCard(service, location, *member, body);
        recordAudit(service, location, "staff.update", QStringLiteral("Изменён сотрудник"), textOf(body, "userId"),
                    Json{{"reason", member->value("name", Json())}});
        return Reply::json(Json{{"staff", staffCard(*member, true)}});""")
edit(p,"""        if (!ResourceStore(service, locationOf(request), "positions").remove(id))
            return refused(404, QStringLiteral("not_found"));""","""        if (!ResourceStore(service, locationOf(request), "positions").remove(id))
            return refused(404, QStringLiteral("not_found"));
        recordAudit(service, locationOf(request), "position.delete", QStringLiteral("Удалена должность"),
                    request.queryValue(QStringLiteral("userId")));""")
p='standin/routes_payroll.cpp'
edit(p,"""        store.rows().push_back(entry);
        return Reply::json(Json{{"entry", entry}});""","""        store.rows().push_back(entry);
        recordAudit(*svc, locationId, "payroll.entry", QStringLiteral("Запись зарплаты"), author,
                    Json{{"amount", amount}, {"reason", employee->value("name", Json())}});
        return Reply::json(Json{{"entry", entry}});""")
s=open(os.path.join(W,p)).read()
s=s.replace('#include "resource_store.h"\n','#include "audit_trail.h"\n#include "resource_store.h"\n',1)
open(os.path.join(W,p),'w').write(s)
# office home
edit('src/office/cabinet_action.h',"""    CashFlow,
""","""    CashFlow,
    AuditLog,
    AccountantExport,
""")
edit('src/office/tile_icons.h',"""inline constexpr QChar dashboard{0xe871};
""","""inline constexpr QChar dashboard{0xe871};
inline constexpr QChar historyClock{0xe889};
inline constexpr QChar table{0xe265};
""")
edit('src/office/cabinet_catalogue.cpp',"""    {Group::Services, "tileStopList",""","""    {Group::Services, "tileAuditLog", tileIcon::historyClock, [](const Facts &) { return cabinetL().auditLog; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::AuditLog},
    {Group::Services, "tileStopList",""")
edit('src/office/cabinet_catalogue.cpp',"""     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::CashFlow},
""","""     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::CashFlow},
    {Group::Finance, "tileAccountantExport", tileIcon::table,
     [](const Facts &) { return cabinetL().forAccountant; },
     [](const Facts &f) { return f.can(QStringLiteral("expenses.manage")) && f.can(QStringLiteral("reports.view")); },
     CabinetAction::AccountantExport},
""")
edit('src/office/ui/cabinet_screen.cpp',"""    case CabinetAction::CashFlow:
        pushPage(this, new CashFlowScreen(m_api, user));
        return;
""","""    case CabinetAction::CashFlow:
        pushPage(this, new CashFlowScreen(m_api, user));
        return;
    case CabinetAction::AuditLog:
        pushPage(this, new AuditLogScreen(m_api, user));
        return;
    case CabinetAction::AccountantExport:
        pushPage(this, new AccountantExportScreen(m_api, user));
        return;
""")
edit('src/office/ui/cabinet_screen.cpp',"""#include "office/ui/dashboard_screen.h"
""","""#include "office/ui/dashboard_screen.h"
#include "office/ui/accountant_export_screen.h"
#include "office/ui/audit_log_screen.h"
""")
s=open(os.path.join(W,'tests/office/CMakeLists.txt')).read()
s+="""# The audit log's periods are local midnights by calendar days, over clock changes too.
velk_test_zones(office CLASSES AuditLogLinesTest AccountantExportFormTest ZONES Europe/Berlin UTC)
"""
open(os.path.join(W,'tests/office/CMakeLists.txt'),'w').write(s)
print("applied")
