// Texts of a module's status bits and names of measured quantities.
#include "TextTable.h"

namespace dx::texts {

namespace {

// clang-format off
constexpr TextRow kStatusBits[] = {
    // bit  German, English, Czech, Spanish, French
    {0, {"Max Alarm", "Max. alarm", "Alarm max.", "Alarma Máx.", "Alarme max."}},
    {1, {"Min Alarm", "Min. alarm", "Alarm min.", "Alarma Mín.", "Alarme min."}},
    {2, {"Darstellbarer Bereich überschritten", "Above display range", "Překročen rozsah zobrazení",
         "Rango de visualización sobrepasado", "Etendue d'affichage sur-dépassée"}},
    {3, {"Darstellbarer Bereich unterschritten", "Below display range", "Podkročen rozsah zobrazení",
         "Por debajo del rango de visualización", "Etendue d'affichage sous-dépassée"}},
    {8, {"Messbereich überschritten", "Above measuring range", "Překročen měřicí rozsah",
         "Rango de medición sobrepasado", "Etendue de mesure sur-dépassée"}},
    {9, {"Messbereich unterschritten", "Below measuring range", "Podkročen měřicí rozsah",
         "Por debajo del rango de medición", "Etendue de mesure sous-dépassée"}},
    {10, {"Sensorfehler", "Sensor error", "Chyba čidla", "Error del sensor", "Erreur de sonde"}},
    {12, {"Systemfehler", "System error", "Systémová chyba", "Fallo del sistema", "Erreur du système"}},
    {13, {"Berechnung nicht möglich", "Calculation not possible", "Výpočet není možný", "Cálculo imposible",
          "Calcul impossible"}},
    {15, {"Batterie schwach", "Low battery", "Slabá baterie", "Batería baja", "Batterie vide"}},
};

constexpr TextRow kUnknownStatusBit = {
    -1, {"unbekannter Dravix Statuscode", "Unknown Dravix status code", "Neznámý stavový kód Dravix",
         "Código de estado Dravix desconocido", "Code d'état Dravix inconnu"}};

constexpr TextRow kMeasurands[] = {
    // code  German, English, Czech, Spanish, French
    {1, {"Temperatur", "Temperature", "Teplota", "Temperatura", "Température"}},
    {2, {"Differenz-Temperatur", "Temperature Difference", "Rozdíl teplot", "Diferencia de temperatura",
         "Différence de température"}},
    {10, {"rel. Luftfeuchtigkeit", "Relative Humidity", "Relativní vlhkost vzduchu", "Humedad relativa del aire",
          "Humidité relative de l'air"}},
    {11, {"Mischungsverhältnis", "Mixing Ratio", "Směšovací poměr", "Relación de mezcla", "Rapport de mélange"}},
    {12, {"Enthalpie", "Enthalpy", "Entalpie", "Entalpía", "Enthalpie"}},
    {13, {"Taupunkt-Temperatur", "Dew Point Temperature", "Teplota rosného bodu", "Temperatura de punto de rocío",
          "Température du point de rosée"}},
    {14, {"Taupunkt-Abstand", "Dew Point Spread", "Odstup od rosného bodu", "Distancia al punto de rocío",
          "Ecart au point de rosée"}},
    {15, {"Feuchtkugel-Temperatur", "Wet Bulb Temperature", "Teplota vlhkého teploměru",
          "Temperatura de bulbo húmedo", "Température humide"}},
    {16, {"Materialfeuchte u", "Material Moisture u", "Vlhkost materiálu u", "Humedad del material u",
          "Humidité du matériau u"}},
    {17, {"Absolute Luftfeuchtigkeit", "Absolute Humidity", "Absolutní vlhkost", "Humedad absoluta",
          "Humidité absolue"}},
    {18, {"Wassergehalt w", "Wet-Basis Moisture w", "Obsah vody w", "Contenido de agua w", "Teneur en eau w"}},
    {20, {"Druck abs.", "Absolute Pressure", "Absolutní tlak", "Presión absoluta", "Pression absolue"}},
    {21, {"Druck rel.", "Relative Pressure", "Relativní tlak", "Presión relativa", "Pression relative"}},
    {22, {"Minimaldruck abs.", "Absolute Pressure Min.", "Absolutní tlak min.", "Presión absoluta mín.",
          "Pression absolue min."}},
    {23, {"Maximaldruck abs.", "Absolute Pressure Max.", "Absolutní tlak max.", "Presión absoluta máx.",
          "Pression absolue max."}},
    {24, {"Minimaldruck rel.", "Relative Pressure Min.", "Relativní tlak min.", "Presión relativa mín.",
          "Pression relative min."}},
    {25, {"Maximaldruck rel.", "Relative Pressure Max.", "Relativní tlak max.", "Presión relativa máx.",
          "Pression relative max."}},
    {26, {"Differenzdruck", "Pressure Difference", "Diferenční tlak", "Presión diferencial",
          "Pression différentielle"}},
    {27, {"Differenzdruck Min.", "Pressure Difference Min.", "Diferenční tlak min.", "Presión diferencial mín.",
          "Pression différentielle min."}},
    {28, {"Differenzdruck Max.", "Pressure Difference Max.", "Diferenční tlak max.", "Presión diferencial máx.",
          "Pression différentielle max."}},
    {30, {"Flüssigkeits-Leitfähigkeit", "Fluid Conductivity", "Měrná vodivost kapaliny",
          "Conductividad del líquido", "Conductivité du liquide"}},
    {31, {"Flüssigkeits-Widerstand", "Fluid Resistance", "Odpor kapaliny", "Resistencia del líquido",
          "Résistance du liquide"}},
    {32, {"Salinität", "Salinity", "Salinita", "Salinidad", "Salinité"}},
    {33, {"Filtrattrockenrückstand", "Total Dissolved Solids", "Celkové rozpuštěné látky",
          "Sólidos disueltos totales", "Matières dissoutes totales"}},
    {34, {"Flüssigkeits-Leitwert", "Fluid Conductance", "Vodivost kapaliny", "Conductancia del líquido",
          "Conductance du liquide"}},
    {35, {"spezifischer Flüssigkeits-Widerstand", "Fluid Resistivity", "Měrný odpor kapaliny",
          "Resistividad del líquido", "Résistivité du liquide"}},
    {40, {"pH-Wert", "pH Value", "Hodnota pH", "Valor pH", "Valeur pH"}},
    {41, {"Redox-Potential", "ORP", "Redoxní potenciál", "Potencial redox", "Potentiel redox"}},
    {42, {"Redox-Potential (Wasserstoffelektrode)", "ORP (Hydrogen Electrode)",
          "Redoxní potenciál (vodíková elektroda)", "Potencial redox (electrodo de hidrógeno)",
          "Potentiel redox (électrode à hydrogène)"}},
    {43, {"rH-Wert", "rH Value", "Hodnota rH", "Valor rH", "Valeur rH"}},
    {50, {"Sauerstoff-Partialdruck (gelöst)", "Oxygen Partial Pressure (dissolved)",
          "Parciální tlak kyslíku (rozpuštěný)", "Presión parcial de oxígeno (disuelto)",
          "Pression partielle d'oxygène (dissous)"}},
    {51, {"Sauerstoff-Konzentration (gelöst)", "Oxygen Concentration (dissolved)",
          "Koncentrace kyslíku (rozpuštěný)", "Concentración de oxígeno (disuelto)",
          "Concentration d'oxygène (dissous)"}},
    {52, {"Sauerstoff-Sättigung (gelöst)", "Oxygen Saturation (dissolved)", "Nasycení kyslíkem (rozpuštěný)",
          "Saturación de oxígeno (disuelto)", "Saturation en oxygène (dissous)"}},
    {53, {"Sauerstoff-Partialdruck (gasförmig)", "Oxygen Partial Pressure (gaseous)",
          "Parciální tlak kyslíku (plynný)", "Presión parcial de oxígeno (gaseoso)",
          "Pression partielle d'oxygène (gazeux)"}},
    {54, {"Sauerstoff-Konzentration (gasförmig)", "Oxygen Concentration (gaseous)",
          "Koncentrace kyslíku (plynný)", "Concentración de oxígeno (gaseoso)",
          "Concentration d'oxygène (gazeux)"}},
    {60, {"CO-Konzentration (gasförmig)", "CO Concentration (gaseous)", "Koncentrace CO (plynný)",
          "Concentración de CO (gaseoso)", "Concentration de CO (gazeux)"}},
    {61, {"CO2-Konzentration (gasförmig)", "CO2 Concentration (gaseous)", "Koncentrace CO2 (plynný)",
          "Concentración de CO2 (gaseoso)", "Concentration de CO2 (gazeux)"}},
    {70, {"Abstand", "Distance", "Vzdálenost", "Distancia", "Distance"}},
    {71, {"Höhe", "Height", "Výška", "Altura", "Hauteur"}},
    {72, {"Füllstand", "Level", "Hladina", "Nivel", "Niveau"}},
    {73, {"Wassertiefe", "Water Depth", "Hloubka vody", "Profundidad del agua", "Profondeur d'eau"}},
    {100, {"Frequenz", "Frequency", "Frekvence", "Frecuencia", "Fréquence"}},
    {101, {"Drehzahl", "Rotational Speed", "Otáčky", "Revoluciones", "Vitesse de rotation"}},
    {102, {"Zähler", "Counter", "Čítač", "Contador", "Compteur"}},
    {103, {"Impulse", "Pulses", "Impulzy", "Impulsos", "Impulsions"}},
    {104, {"Leistung", "Power", "Výkon", "Potencia", "Puissance"}},
    {105, {"Gewicht", "Weight", "Hmotnost", "Peso", "Poids"}},
    {110, {"Mittelwert Druck abs.", "Average Absolute Pressure", "Průměrný absolutní tlak",
           "Presión absoluta media", "Pression absolue moyenne"}},
    {111, {"Mittelwert Druck rel.", "Average Relative Pressure", "Průměrný relativní tlak",
           "Presión relativa media", "Pression relative moyenne"}},
    {112, {"Druckänderungsgeschwindigkeit", "Pressure Change Rate", "Rychlost změny tlaku",
           "Velocidad de cambio de presión", "Vitesse de variation de pression"}},
    {120, {"Geschwindigkeit", "Velocity", "Rychlost", "Velocidad", "Vitesse"}},
    {130, {"Lichtstrom", "Luminous Flux", "Světelný tok", "Flujo luminoso", "Flux lumineux"}},
    {131, {"Beleuchtungsstärke", "Illuminance", "Intenzita osvětlení", "Iluminancia", "Eclairement lumineux"}},
    {132, {"Leuchtdichte", "Luminance", "Jas", "Luminancia", "Luminance"}},
    {133, {"Lichtstärke", "Luminous Intensity", "Svítivost", "Intensidad luminosa", "Intensité lumineuse"}},
    {140, {"Durchfluss", "Flow", "Průtok", "Caudal", "Débit"}},
    {160, {"Strom", "Current", "Proud", "Corriente", "Courant"}},
    {180, {"Spannung", "Voltage", "Napětí", "Tensión", "Tension"}},
    {190, {"Lautheit", "Loudness", "Hlasitost", "Sonoridad", "Sonie"}},
    {191, {"Lautstärkepegel", "Loudness Level", "Hladina hlasitosti", "Nivel de sonoridad", "Niveau d'isosonie"}},
    {192, {"Schalldruck", "Sound Pressure", "Akustický tlak", "Presión sonora", "Pression acoustique"}},
    {193, {"Schalldruckpegel", "Sound Pressure Level", "Hladina akustického tlaku", "Nivel de presión sonora",
           "Niveau de pression acoustique"}},
    {194, {"Kraft", "Force", "Síla", "Fuerza", "Force"}},
    {200, {"Widerstand", "Resistance", "Odpor", "Resistencia", "Résistance"}},
    {220, {"Leitwert", "Conductance", "Vodivost", "Conductancia", "Conductance"}},
    {221, {"Leitfähigkeit", "Conductivity", "Měrná vodivost", "Conductividad", "Conductivité"}},
    {223, {"Windrichtung", "Wind Direction", "Směr větru", "Dirección del viento", "Direction du vent"}},
    {224, {"Richtung", "Direction", "Směr", "Dirección", "Direction"}},
    {225, {"Kohlenoxyhämoglobin", "Carboxyhaemoglobin", "Karboxyhemoglobin", "Carboxihemoglobina",
           "Carboxyhémoglobine"}},
    {239, {"Schnittstellenbetrieb", "Interface Operation", "Provoz rozhraní", "Funcionamiento de la interfaz",
           "Fonctionnement de l'interface"}},
    {250, {"Radioaktivität", "Radioactivity", "Radioaktivita", "Radiactividad", "Radioactivité"}},
    {251, {"Strahlung", "Radiation", "Záření", "Radiación", "Rayonnement"}},
};
// clang-format on

} // namespace

std::string_view statusMessage(int bit, Language language) {
    const TextRow* row = findRow(kStatusBits, bit);
    return inLanguage(row ? *row : kUnknownStatusBit, language);
}

std::string_view measurementName(int code, Language language) {
    // Code 0 is a channel without a measured quantity: a blank keeps table cells filled.
    if (code == 0) {
        return " ";
    }
    const TextRow* row = findRow(kMeasurands, code);
    return row ? inLanguage(*row, language) : std::string_view("?");
}

} // namespace dx::texts
