package java.util;

// Texts joined with a delimiter between a prefix and a suffix.
public final class StringJoiner {
    private final String prefix, delimiter, suffix;
    private StringBuilder value;
    private String emptyValue;

    public StringJoiner(CharSequence delimiter) { this(delimiter, "", ""); }
    public StringJoiner(CharSequence delimiter, CharSequence prefix, CharSequence suffix) {
        this.delimiter = delimiter.toString();
        this.prefix = prefix.toString();
        this.suffix = suffix.toString();
        emptyValue = this.prefix + this.suffix;
    }
    public StringJoiner setEmptyValue(CharSequence emptyValue) { this.emptyValue = emptyValue.toString(); return this; }
    public StringJoiner add(CharSequence part) {
        if (value == null) value = new StringBuilder(prefix);
        else value.append(delimiter);
        value.append(part);
        return this;
    }
    public int length() { return value == null ? emptyValue.length() : value.length() + suffix.length(); }
    public String toString() { return value == null ? emptyValue : value.toString() + suffix; }
}
