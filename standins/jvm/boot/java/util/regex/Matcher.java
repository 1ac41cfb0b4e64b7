package java.util.regex;

public final class Matcher {
    private final Pattern pattern;
    final String text;
    final int from, to;
    int[] groups;
    int last;              // where the last match attempt ended
    boolean requireEnd;    // matches(): the match must reach the end
    private boolean found;
    private int searchFrom;
    private int appendPos;

    Matcher(Pattern pattern, CharSequence input) {
        this.pattern = pattern;
        text = input.toString();
        from = 0;
        to = text.length();
        groups = new int[2 * (pattern.groupCount() + 1)];
    }
    private boolean attempt(int at) {
        for (int k = 0; k < groups.length; k++) groups[k] = -1;
        if (!pattern.start.match(this, at)) return false;
        groups[0] = at;
        groups[1] = last;
        return true;
    }
    public boolean matches() {
        requireEnd = true;
        found = attempt(from);
        requireEnd = false;
        if (found) searchFrom = groups[1];
        return found;
    }
    public boolean lookingAt() {
        found = attempt(from);
        if (found) searchFrom = groups[1];
        return found;
    }
    public boolean find() {
        int at = searchFrom;
        if (found && groups[1] == groups[0]) at++;  // step past an empty match
        for (; at <= to; at++) {
            if (attempt(at)) {
                found = true;
                searchFrom = groups[1];
                return true;
            }
        }
        found = false;
        searchFrom = to + 1;
        return false;
    }
    public boolean find(int start) {
        if (start < 0 || start > to) throw new IndexOutOfBoundsException("Illegal start index");
        reset();
        searchFrom = start;
        return find();
    }
    public Matcher reset() {
        found = false;
        searchFrom = from;
        appendPos = 0;
        return this;
    }
    private void checkMatch() { if (!found) throw new IllegalStateException("No match found"); }
    public int start() { checkMatch(); return groups[0]; }
    public int end() { checkMatch(); return groups[1]; }
    public int start(int group) { checkMatch(); return groups[2 * checkGroup(group)]; }
    public int end(int group) { checkMatch(); return groups[2 * checkGroup(group) + 1]; }
    private int checkGroup(int group) {
        if (group < 0 || group > groupCount()) throw new IndexOutOfBoundsException("No group " + group);
        return group;
    }
    public String group() { return group(0); }
    public String group(int group) {
        checkMatch();
        checkGroup(group);
        int s = groups[2 * group], e = groups[2 * group + 1];
        return s < 0 || e < 0 ? null : text.substring(s, e);
    }
    public int groupCount() { return pattern.groupCount(); }
    // The replacement with "$n" group references and "\x" escapes filled in.
    private String expand(String replacement) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < replacement.length(); i++) {
            char c = replacement.charAt(i);
            if (c == '\\') {
                if (++i >= replacement.length()) throw new IllegalArgumentException("character to be escaped is missing");
                sb.append(replacement.charAt(i));
            } else if (c == '$') {
                if (++i >= replacement.length() || !Character.isDigit(replacement.charAt(i)))
                    throw new IllegalArgumentException("Illegal group reference");
                int g = replacement.charAt(i) - '0';
                if (g > groupCount()) throw new IndexOutOfBoundsException("No group " + g);
                while (i + 1 < replacement.length() && Character.isDigit(replacement.charAt(i + 1))) {
                    int more = g * 10 + replacement.charAt(i + 1) - '0';
                    if (more > groupCount()) break;
                    g = more;
                    i++;
                }
                String v = group(g);
                if (v != null) sb.append(v);
            } else {
                sb.append(c);
            }
        }
        return sb.toString();
    }
    public Matcher appendReplacement(StringBuilder sb, String replacement) {
        checkMatch();
        sb.append(text, appendPos, groups[0]).append(expand(replacement));
        appendPos = groups[1];
        return this;
    }
    public StringBuilder appendTail(StringBuilder sb) { return sb.append(text, appendPos, to); }
    public String replaceAll(String replacement) {
        reset();
        if (!find()) return text;
        StringBuilder sb = new StringBuilder();
        do appendReplacement(sb, replacement); while (find());
        return appendTail(sb).toString();
    }
    public String replaceFirst(String replacement) {
        reset();
        if (!find()) return text;
        StringBuilder sb = new StringBuilder();
        appendReplacement(sb, replacement);
        return appendTail(sb).toString();
    }
    public Pattern pattern() { return pattern; }
}
