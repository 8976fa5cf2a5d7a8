/*
 * Turns one screenful of the guests' display into JSON and back. Writing passes each line and the
 * optional payment through their own toJson; reading starts from a default snapshot and fills it
 * key by key. The two directions share nothing but the key names, so a key changed in one must
 * change in the other.
 */
#include "displays/customer_display_snapshot.h"

namespace velk::displays {

const CustomerDisplaySnapshot &CustomerDisplaySnapshot::idle()
{
    // Built on the first call and shared by reference afterwards; the member defaults alone make
    // it the idle page.
    static const CustomerDisplaySnapshot snapshot;
    return snapshot;
}

Json CustomerDisplaySnapshot::toJson() const
{
    Json j = Json::object();
    j["phase"] = phaseName(phase);
    j["locale"] = locale;
    j["currency"] = currency;
    Json list = Json::array();
    for (const DisplayLine &line : lines)
        list.push_back(line.toJson());
    j["lines"] = std::move(list);
    j["subtotal"] = subtotal;
    j["promoSavings"] = promoSavings;
    j["discount"] = discount;
    j["prepaid"] = prepaid;
    if (rounding > 0)
        j["rounding"] = rounding;
    j["total"] = total;
    if (payment)
        j["payment"] = payment->toJson();
    j["change"] = change;
    return j;
}

QString CustomerDisplaySnapshot::toText() const
{
    return QString::fromUtf8(json::dump(toJson()));
}

CustomerDisplaySnapshot CustomerDisplaySnapshot::fromJson(const Json &j)
{
    json::reqObject(j, "snapshot");
    CustomerDisplaySnapshot s;
    s.phase = phaseFromName(json::optOr<QString>(j, "phase", QString()));
    s.locale = json::optOr<QString>(j, "locale", QStringLiteral("ru"));
    s.currency = json::optOr<QString>(j, "currency", QString());
    if (!json::isAbsent(j, "lines")) {
        for (const Json &line : json::reqArray(j["lines"], "lines"))
            s.lines.append(DisplayLine::fromJson(line));
    }
    s.subtotal = json::optInt(j, "subtotal", 0);
    s.promoSavings = json::optInt(j, "promoSavings", 0);
    s.discount = json::optInt(j, "discount", 0);
    s.prepaid = json::optInt(j, "prepaid", 0);
    s.rounding = json::optInt(j, "rounding", 0);
    s.total = json::optInt(j, "total", 0);
    // The object test comes first because DisplayPayment::fromJson insists on an object: a null
    // payment must read as none and not fail the whole snapshot.
    if (const auto payment = j.find("payment"); payment != j.end() && payment->is_object())
        s.payment = DisplayPayment::fromJson(*payment);
    s.change = json::optInt(j, "change", 0);
    return s;
}

} // namespace velk::displays
