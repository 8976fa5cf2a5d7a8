import json,collections
def write(path, langs, rows):
    out=collections.OrderedDict()
    for k,v in rows:
        assert len(v)==len(langs),k
        out[k]=collections.OrderedDict(zip(langs,v))
    open(path,'w').write(json.dumps(out,ensure_ascii=False,indent=2)+"\n")
L3=["ru","uz","en"]
write('/tmp/cf101/106/accountant_export_l.json', L3, [
("title",["Выгрузка для бухгалтера","Buxgalter uchun eksport","Export for the accountant"]),
("description",["Один файл Excel с первичными документами за период: продажи по дням, закупки, списания, расходы, зарплата, касса и себестоимость. Суммы и даты в файле настоящие числа, бухгалтер может загрузить его в 1С или перенести вручную.",
 "Davr uchun birlamchi hujjatlar bilan bitta Excel fayli: kunlar boʻyicha sotuvlar, xaridlar, hisobdan chiqarishlar, xarajatlar, ish haqi, kassa va tannarx. Fayldagi summalar va sanalar haqiqiy sonlar, buxgalter uni 1C ga yuklashi yoki qoʻlda koʻchirishi mumkin.",
 "One Excel file with the period’s primary documents: sales by day, purchases, write-offs, expenses, payroll, cash and cost of sales. Amounts and dates in the file are real numbers, so the accountant can load it into 1C or copy it by hand."]),
("periodTitle",["Период","Davr","Period"]),
("lastMonth",["Прошлый месяц","Oʻtgan oy","Last month"]),
("thisMonth",["Этот месяц","Shu oy","This month"]),
("customPeriod",["Свой период…","Oʻz davri…","Custom period…"]),
("locationTitle",["Точка","Filial","Location"]),
("allLocations",["Все точки","Barcha filiallar","All locations"]),
("download",["Скачать","Yuklab olish","Download"]),
("csvTitle",["CSV по листам","Varaqlar boʻyicha CSV","CSV by sheet"]),
("csvNote",["Для программ без поддержки xlsx: UTF-8, разделитель «;», дробная часть через запятую.",
 "xlsx ni qoʻllab-quvvatlamaydigan dasturlar uchun: UTF-8, ajratuvchi «;», kasr qismi vergul bilan.",
 "For programs without xlsx support: UTF-8, “;” as the separator, a decimal comma."]),
("noPayrollNote",["Листов с зарплатой в файле не будет: у вашей роли нет доступа к зарплате.",
 "Faylda ish haqi varaqlari boʻlmaydi: rolingizda ish haqiga ruxsat yoʻq.",
 "The file will have no payroll sheets: your role has no access to payroll."]),
("noAccess",["Нужны права на отчёты и расходы","Hisobotlar va xarajatlarga ruxsat kerak","Permissions for reports and expenses are needed"]),
("exportFailed",["Не удалось выгрузить файл","Faylni yuklab boʻlmadi","Could not export the file"]),
("fileSaved",["Файл сохранён","Fayl saqlandi","File saved"]),
("sheetSummary",["Сводка","Xulosa","Summary"]),
("sheetSales",["Продажи по дням","Kunlar boʻyicha sotuv","Sales by day"]),
("sheetPurchases",["Закупки","Xaridlar","Purchases"]),
("sheetWriteoffs",["Списания и инвентаризация","Hisobdan chiqarish va inventarizatsiya","Write-offs and stock counts"]),
("sheetExpenses",["Расходы","Xarajatlar","Expenses"]),
("sheetPayroll",["Зарплата","Ish haqi","Payroll"]),
("sheetPayrollMonths",["Зарплата по месяцам","Oylar boʻyicha ish haqi","Payroll by month"]),
("sheetCash",["Касса","Kassa","Cash"]),
("sheetCogs",["Себестоимость продаж","Sotuv tannarxi","Cost of sales"]),
])
L10=["ru","uz","en","es","pt","tr","ar","id","vi","fr"]
write('/tmp/cf101/106/audit_l.json', L10, [
("title",["Журнал действий","Harakatlar jurnali","Activity log","Registro de acciones","Registro de ações","İşlem günlüğü","سجل الإجراءات","Log aktivitas","Nhật ký thao tác","Journal des actions"]),
("noAccess",["У вашей роли нет доступа к журналу действий","Sizning rolingizda harakatlar jurnaliga ruxsat yoʻq","Your role has no access to the activity log","Su rol no tiene acceso al registro de acciones","Sua função não tem acesso ao registro de ações","Rolünüzün işlem günlüğüne erişimi yok","ليس لدورك صلاحية الوصول إلى سجل الإجراءات","Peran Anda tidak memiliki akses ke log aktivitas","Vai trò của bạn không có quyền xem nhật ký thao tác","Votre rôle n’a pas accès au journal des actions"]),
("offline",["Нет связи с сервером","Server bilan aloqa yoʻq","No connection to the server","Sin conexión con el servidor","Sem conexão com o servidor","Sunucuyla bağlantı yok","لا اتصال بالخادم","Tidak ada koneksi ke server","Không có kết nối tới máy chủ","Pas de connexion au serveur"]),
("emptyPeriod",["За этот период действий нет","Bu davrda harakatlar yoʻq","No actions in this period","No hay acciones en este período","Nenhuma ação neste período","Bu dönemde işlem yok","لا توجد إجراءات في هذه الفترة","Tidak ada aktivitas pada periode ini","Không có thao tác nào trong kỳ này","Aucune action sur cette période"]),
("back",["Назад","Orqaga","Back","Atrás","Voltar","Geri","السابق","Kembali","Trước","Précédent"]),
("next",["Вперёд","Oldinga","Next","Siguiente","Avançar","İleri","التالي","Berikutnya","Tiếp","Suivant"]),
("pageOf",["Стр. {page} из {pages}","{pages} dan {page}-bet","Page {page} of {pages}","Pág. {page} de {pages}","Pág. {page} de {pages}","Sayfa {page}/{pages}","صفحة {page} من {pages}","Hal. {page} dari {pages}","Trang {page}/{pages}","Page {page} sur {pages}"]),
("refresh",["Обновить","Yangilash","Refresh","Actualizar","Atualizar","Yenile","تحديث","Muat ulang","Làm mới","Actualiser"]),
("periodToday",["Сегодня","Bugun","Today","Hoy","Hoje","Bugün","اليوم","Hari ini","Hôm nay","Aujourd’hui"]),
("periodWeek",["7 дней","7 kun","7 days","7 días","7 dias","7 gün","7 أيام","7 hari","7 ngày","7 jours"]),
("periodMonth",["30 дней","30 kun","30 days","30 días","30 dias","30 gün","30 يومًا","30 hari","30 ngày","30 jours"]),
("periodAll",["Всё время","Butun davr","All time","Todo el tiempo","Todo o período","Tüm zamanlar","كل الفترة","Sepanjang waktu","Toàn thời gian","Toute la période"]),
])
