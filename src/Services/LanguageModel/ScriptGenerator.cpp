/*
 * Turns listing facts into narration, by prompt or by template. Each entry point checks that a
 * model is there and available, builds the prompt, sends it and examines the answer; an absent
 * model or an answer with nothing usable leads to the templates. Those are joined from small
 * helpers that return an empty string for a missing fact, so a sentence vanishes together with its
 * spacing and punctuation. No state is kept between calls.
 */
#include "Services/LanguageModel/ScriptGenerator.h"

namespace {

// Both prompts carry this text, so a single script and a narration in parts are held to the same
// facts.
const QString onlyTheseFacts = QStringLiteral(
    "Use ONLY these facts — do not invent rooms, finishes, views, or features that are not listed. Do not include a "
    "price unless it is given.");

QString notesClause(const QString& writerNotes)
{
    // The line break belongs to the clause, so with blank notes the prompt simply ends after the
    // facts.
    const QString notes = writerNotes.trimmed();
    return notes.isEmpty() ? QString() : QStringLiteral("\nAuthor's notes to honor: ") + notes;
}

QString address(const ScriptInputs& inputs)
{
    // Only an empty address is replaced; one made of blanks is used as it stands, since the facts
    // are not trimmed.
    return inputs.address.isEmpty() ? QStringLiteral("this property") : inputs.address;
}

// The known ones of "3 bedrooms", "2 bathrooms", the half baths when asked for, "1800 square feet".
QStringList rooms(const ScriptInputs& inputs, bool withHalfBaths)
{
    QStringList items;
    if (!inputs.beds.isEmpty())
        items.append(inputs.beds + QStringLiteral(" bedrooms"));
    if (!inputs.baths.isEmpty())
        items.append(inputs.baths + QStringLiteral(" bathrooms"));
    // The count is compared as text: "1" gives "a half bath", "2" gives "2 half baths".
    if (withHalfBaths && !inputs.halfBaths.isEmpty())
        items.append(inputs.halfBaths == QLatin1String("1") ? QStringLiteral("a half bath")
                                                             : inputs.halfBaths + QStringLiteral(" half baths"));
    if (!inputs.sqft.isEmpty())
        items.append(inputs.sqft + QStringLiteral(" square feet"));
    return items;
}

// "offering 3 bedrooms, 2 bathrooms, 1800 square feet", or empty when none of them is known.
QString offering(const ScriptInputs& inputs)
{
    const QStringList items = rooms(inputs, false);
    // Starts in lower case so it can follow "A home " or "Thoughtfully "; the tones that open a
    // sentence with it pass it through capitalised().
    return items.isEmpty() ? QString() : QStringLiteral("offering ") + items.join(QStringLiteral(", "));
}

QString capitalised(QString text)
{
    // An empty text has no first character to index, and offering() does return one when no room
    // fact is known.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The piece, or nothing when its value is missing.
QString piece(const QString& value, const QString& before, const QString& after)
{
    // The surrounding text goes with the value: " Offered at ", "$500,000" and "." give " Offered
    // at $500,000.", while an empty price leaves no trace of the sentence.
    return value.isEmpty() ? QString() : before + value + after;
}

QStringList templateParts(const ScriptInputs& inputs, ScriptTone tone, const QList<ScriptPart>& parts)
{
    QStringList scripts;
    for (const ScriptPart& part : parts)
        scripts.append(ScriptGenerator::templatePart(inputs, tone, part.role));
    return scripts;
}

}  // namespace

namespace ScriptGenerator {

QString generate(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                 const std::shared_ptr<OnDeviceLanguageModel>& model)
{
    // The null test comes first, so availability is asked only of a model that exists.
    if (!model || !model->isAvailable())
        return templateScript(inputs, tone);
    // A refusal and an answer of blanks both end up as an empty string here, so one test below
    // covers them.
    const QString answer = model->respond(scriptPrompt(inputs, tone, writerNotes)).value_or(QString()).trimmed();
    return answer.isEmpty() ? templateScript(inputs, tone) : answer;
}

QStringList generateParts(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                          const QList<ScriptPart>& parts, const std::shared_ptr<OnDeviceLanguageModel>& model)
{
    if (parts.isEmpty())
        return {};
    if (!model || !model->isAvailable())
        return templateParts(inputs, tone, parts);
    const auto answer = model->respond(partsPrompt(inputs, tone, writerNotes, parts));
    // Only a refusal is caught here; an answer of blanks or bare separators goes on and comes back
    // from the split as an empty list.
    if (!answer)
        return templateParts(inputs, tone, parts);
    // The split gives at most as many pieces as there are parts, so only a shortage is left to
    // handle.
    QStringList scripts = ScriptPrompts::splitParts(answer->trimmed(), int(parts.size()));
    if (scripts.isEmpty())
        return templateParts(inputs, tone, parts);
    // Callers match scripts to parts by index. With three parts and two pieces, the third script
    // is empty rather than a template.
    while (scripts.size() < parts.size())
        scripts.append(QString());
    return scripts;
}

QString scriptPrompt(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes)
{
    // The answer is only trimmed before use, so the prompt itself has to rule out quotes and
    // labels.
    return QStringLiteral("Write a short real estate listing-video voiceover script in a ")
        + ScriptPrompts::toneWords(tone)
        + QStringLiteral(" tone, about 30 to 45 words, 2 to 3 sentences a narrator can read aloud. ") + onlyTheseFacts
        + QStringLiteral(" Output only the script text, no quotes or labels.\nFacts: ") + inputs.factList()
        + notesClause(writerNotes);
}

QString partsPrompt(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                    const QList<ScriptPart>& parts)
{
    // Unlike the single script, no overall length is given: each part's word budget is in the
    // parts clause.
    return QStringLiteral("Write a real estate listing-video narration in a ") + ScriptPrompts::toneWords(tone)
        + QStringLiteral(" tone.\n") + ScriptPrompts::partsClause(parts) + QLatin1Char('\n') + onlyTheseFacts
        + QStringLiteral("\nFacts: ") + inputs.factList() + notesClause(writerNotes);
}

QString templateScript(const ScriptInputs& inputs, ScriptTone tone)
{
    const QString a = address(inputs);
    const QString o = offering(inputs);
    switch (tone) {
    case ScriptTone::warm:
        // Each piece brings its own leading space. Address "12 Oak St" and beds "3" alone give
        // "Welcome to 12 Oak St. A home offering 3 bedrooms. We'd love to show you around."
        return QStringLiteral("Welcome to ") + a + QLatin1Char('.') + piece(o, QStringLiteral(" A home "), ".")
            + piece(inputs.tagline, " ", ".") + QStringLiteral(" We'd love to show you around.");
    case ScriptTone::luxury:
        // The luxury and factual tones state the price; the warm and energetic ones leave it out.
        return QStringLiteral("Presenting ") + a + QLatin1Char('.') + piece(inputs.tagline, " ", ".")
            + piece(o, QStringLiteral(" Thoughtfully "), ".") + piece(inputs.price, QStringLiteral(" Offered at "), ".");
    case ScriptTone::energetic:
        return (inputs.status.isEmpty() ? QStringLiteral("Just listed") : inputs.status) + QStringLiteral("! ") + a
            + QLatin1Char('.') + piece(capitalised(o), " ", "!") + piece(inputs.tagline, " ", "!")
            + QStringLiteral(" Don't miss this one.");
    case ScriptTone::factual:
        return a + QLatin1Char('.') + piece(capitalised(o), " ", ".")
            + piece(inputs.price, QStringLiteral(" Priced at "), ".") + piece(inputs.tagline, " ", ".");
    }
    return {};
}

QString templatePart(const ScriptInputs& inputs, ScriptTone tone, VORole role)
{
    switch (role) {
    case VORole::opening:
        // The opening is the whole single script, and the one part whose template changes with the
        // tone.
        return templateScript(inputs, tone);
    case VORole::tour: {
        const QStringList items = rooms(inputs, true);
        // With no room fact known, a general sentence stands in, so the tour is not left empty.
        const QString inside = items.isEmpty() ? QStringLiteral("Every space here has room to breathe.")
                                               : QStringLiteral("Inside: ") + items.join(QStringLiteral(", ")) + ".";
        return inside + piece(inputs.tagline, " ", ".");
    }
    case VORole::close:
        // The price comes first here, so its piece ends with the space that the other templates
        // put in front.
        return piece(inputs.price, QStringLiteral("Offered at "), ". ") + QStringLiteral("Ready to see ") + address(inputs)
            + QStringLiteral(" in person? Reach out today and come take the tour.");
    }
    return {};
}

}  // namespace ScriptGenerator
