package java.util.regex;

public class PatternSyntaxException extends IllegalArgumentException {
    private final String desc;
    private final String pattern;
    private final int index;
    public PatternSyntaxException(String desc, String regex, int index) {
        super(desc);
        this.desc = desc;
        this.pattern = regex;
        this.index = index;
    }
    public String getDescription() { return desc; }
    public String getPattern() { return pattern; }
    public int getIndex() { return index; }
    public String getMessage() {
        String m = desc + (index >= 0 ? " near index " + index : "") + "\n" + pattern;
        if (index >= 0) {
            StringBuilder sb = new StringBuilder(m).append('\n');
            for (int i = 0; i < index; i++) sb.append(' ');
            m = sb.append('^').toString();
        }
        return m;
    }
}
