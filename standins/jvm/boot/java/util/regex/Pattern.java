package java.util.regex;

// Regular expressions by backtracking over a chain of nodes: literals, '.',
// classes ([...], \d \s \w and their negations), anchors (^ $ \b), groups
// (capturing and (?:...)), alternation and the greedy and reluctant
// quantifiers (* + ? {n} {n,} {n,m}).
public final class Pattern {
    // ---------------------------------------------------------------- nodes
    static abstract class Node {
        Node next;
        abstract boolean match(Matcher m, int i);
    }
    // The end of a chain: the whole pattern or a branch within a group.
    static final class Accept extends Node {
        boolean match(Matcher m, int i) {
            if (m.requireEnd && i != m.to) return false;
            m.last = i;
            return true;
        }
    }
    static final class Continue extends Node {
        boolean match(Matcher m, int i) { return next.match(m, i); }
    }
    static abstract class CharNode extends Node {
        abstract boolean accepts(char c);
        boolean match(Matcher m, int i) { return i < m.to && accepts(m.text.charAt(i)) && next.match(m, i + 1); }
    }
    static final class Literal extends CharNode {
        final char c;
        Literal(char c) { this.c = c; }
        boolean accepts(char x) { return x == c; }
    }
    static final class Any extends CharNode {
        boolean accepts(char x) { return x != '\n' && x != '\r'; }
    }
    static final class CharClass extends CharNode {
        final StringBuilder ranges = new StringBuilder();  // pairs of first and last
        final java.util.ArrayList<CharClass> nested = new java.util.ArrayList<CharClass>();
        boolean negated;
        void add(char a, char b) { ranges.append(a).append(b); }
        boolean accepts(char x) {
            boolean in = false;
            for (int k = 0; k < ranges.length() && !in; k += 2) in = x >= ranges.charAt(k) && x <= ranges.charAt(k + 1);
            for (int k = 0; k < nested.size() && !in; k++) in = nested.get(k).accepts(x);
            return in != negated;
        }
    }
    static final class Begin extends Node {
        boolean match(Matcher m, int i) { return i == m.from && next.match(m, i); }
    }
    static final class End extends Node {
        boolean match(Matcher m, int i) {
            boolean at = i == m.to || (i == m.to - 1 && m.text.charAt(i) == '\n');
            return at && next.match(m, i);
        }
    }
    static final class WordBoundary extends Node {
        final boolean negated;
        WordBoundary(boolean negated) { this.negated = negated; }
        static boolean word(Matcher m, int i) {
            if (i < m.from || i >= m.to) return false;
            char c = m.text.charAt(i);
            return Character.isLetterOrDigit(c) || c == '_';
        }
        boolean match(Matcher m, int i) { return (word(m, i - 1) != word(m, i)) != negated && next.match(m, i); }
    }
    static final class GroupStart extends Node {
        final int group;
        GroupStart(int group) { this.group = group; }
        boolean match(Matcher m, int i) {
            int saved = m.groups[2 * group];
            m.groups[2 * group] = i;
            if (next.match(m, i)) return true;
            m.groups[2 * group] = saved;
            return false;
        }
    }
    static final class GroupEnd extends Node {
        final int group;
        GroupEnd(int group) { this.group = group; }
        boolean match(Matcher m, int i) {
            int saved = m.groups[2 * group + 1];
            m.groups[2 * group + 1] = i;
            if (next.match(m, i)) return true;
            m.groups[2 * group + 1] = saved;
            return false;
        }
    }
    // Alternatives, each a chain ending in a Continue whose next is this node's next.
    static final class Branch extends Node {
        final java.util.ArrayList<Node> alternatives = new java.util.ArrayList<Node>();
        boolean match(Matcher m, int i) {
            for (int k = 0; k < alternatives.size(); k++) if (alternatives.get(k).match(m, i)) return true;
            return false;
        }
    }
    // A repeated chain: body ends in a Continue back to this node.
    static final class Repeat extends Node {
        Node body;
        final int min, max;
        final boolean lazy;
        int count;
        int lastStart = -1;
        Repeat(int min, int max, boolean lazy) { this.min = min; this.max = max; this.lazy = lazy; }
        boolean match(Matcher m, int i) {
            int savedCount = count, savedStart = lastStart;
            count = 0;
            lastStart = -1;
            boolean r = iterate(m, i);
            count = savedCount;
            lastStart = savedStart;
            return r;
        }
        // Called at the start and after each pass through the body.
        boolean iterate(Matcher m, int i) {
            if (count >= min && i == lastStart) return false;  // an empty pass adds nothing
            if (count < min) return pass(m, i);
            if (lazy) return next.match(m, i) || (count < max && pass(m, i));
            return (count < max && pass(m, i)) || next.match(m, i);
        }
        private boolean pass(Matcher m, int i) {
            int savedStart = lastStart;
            count++;
            lastStart = i;
            if (body.match(m, i)) return true;
            count--;
            lastStart = savedStart;
            return false;
        }
    }
    static final class RepeatBack extends Node {
        final Repeat loop;
        RepeatBack(Repeat loop) { this.loop = loop; }
        boolean match(Matcher m, int i) {
            int savedCount = loop.count, savedStart = loop.lastStart;
            if (loop.iterate(m, i)) return true;
            loop.count = savedCount;
            loop.lastStart = savedStart;
            return false;
        }
    }

    // ---------------------------------------------------------------- parser
    private final String source;
    private int pos;
    private int groupCount;
    final Node start;

    private Pattern(String regex) {
        source = regex;
        Node end = new Accept();
        Node[] chain = alternation(end);
        if (pos < source.length()) throw error(source.charAt(pos) == ')' ? "Unmatched closing ')'" : "Unexpected character");
        start = chain[0];
    }
    private PatternSyntaxException error(String what) { return new PatternSyntaxException(what, source, pos); }
    int groupCount() { return groupCount; }

    // Parses alternatives up to ')' or the end; answers the chain's head,
    // every alternative continuing at `after`.
    private Node[] alternation(Node after) {
        Branch branch = null;
        Node first = sequence(after);
        while (pos < source.length() && source.charAt(pos) == '|') {
            pos++;
            if (branch == null) {
                branch = new Branch();
                branch.alternatives.add(first);
            }
            branch.alternatives.add(sequence(after));
        }
        return new Node[] { branch != null ? branch : first };
    }
    // One alternative: atoms with their quantifiers, linked in order, ending at `after`.
    private Node sequence(Node after) {
        java.util.ArrayList<Node[]> atoms = new java.util.ArrayList<Node[]>();  // {head, tail}
        while (pos < source.length() && source.charAt(pos) != '|' && source.charAt(pos) != ')') {
            Node[] atom = atom();
            atoms.add(quantified(atom));
        }
        Node head = after;
        for (int k = atoms.size() - 1; k >= 0; k--) {
            atoms.get(k)[1].next = head;
            head = atoms.get(k)[0];
        }
        return head;
    }
    private Node[] single(Node n) { return new Node[] { n, n }; }
    private Node[] atom() {
        char c = source.charAt(pos++);
        switch (c) {
            case '.': return single(new Any());
            case '^': return single(new Begin());
            case '$': return single(new End());
            case '[': return single(charClass());
            case '\\': return escape(false);
            case '(': {
                boolean capture = true;
                if (source.startsWith("?:", pos)) { capture = false; pos += 2; }
                else if (pos < source.length() && source.charAt(pos) == '?') throw error("Unknown inline modifier");
                int group = capture ? ++groupCount : 0;
                Continue tail = new Continue();
                Node inner = alternation(tail)[0];
                if (pos >= source.length() || source.charAt(pos) != ')') throw error("Unclosed group");
                pos++;
                if (!capture) return new Node[] { inner, tail };
                GroupStart open = new GroupStart(group);
                GroupEnd close = new GroupEnd(group);
                open.next = inner;
                tail.next = close;
                return new Node[] { open, close };
            }
            case '*': case '+': case '?': case '{':
                pos--;
                throw error("Dangling meta character '" + c + "'");
            default: return single(new Literal(c));
        }
    }
    // An escape after '\'; inside a class only character escapes make sense.
    private Node[] escape(boolean inClass) {
        if (pos >= source.length()) throw error("Unexpected internal error");
        char c = source.charAt(pos++);
        CharClass k = new CharClass();
        switch (c) {
            case 'd': k.add('0', '9'); return single(k);
            case 'D': k.add('0', '9'); k.negated = true; return single(k);
            case 's': k.add(' ', ' '); k.add('\t', '\r'); return single(k);
            case 'S': k.add(' ', ' '); k.add('\t', '\r'); k.negated = true; return single(k);
            case 'w': k.add('a', 'z'); k.add('A', 'Z'); k.add('0', '9'); k.add('_', '_'); return single(k);
            case 'W': k.add('a', 'z'); k.add('A', 'Z'); k.add('0', '9'); k.add('_', '_'); k.negated = true; return single(k);
            case 'b': if (!inClass) return single(new WordBoundary(false)); break;
            case 'B': if (!inClass) return single(new WordBoundary(true)); break;
            case 't': return single(new Literal('\t'));
            case 'n': return single(new Literal('\n'));
            case 'r': return single(new Literal('\r'));
            case 'f': return single(new Literal('\f'));
            default:
                if (Character.isLetterOrDigit(c)) throw error("Illegal/unsupported escape sequence");
                return single(new Literal(c));
        }
        throw error("Illegal/unsupported escape sequence");
    }
    private CharClass charClass() {
        CharClass k = new CharClass();
        if (pos < source.length() && source.charAt(pos) == '^') { k.negated = true; pos++; }
        boolean first = true;
        for (;;) {
            if (pos >= source.length()) throw error("Unclosed character class");
            char c = source.charAt(pos++);
            if (c == ']' && !first) return k;
            first = false;
            if (c == '[') { k.nested.add(charClass()); continue; }
            if (c == '\\') {
                Node n = escape(true)[0];
                if (n instanceof CharClass) { k.nested.add((CharClass) n); continue; }
                c = ((Literal) n).c;
            }
            char last = c;
            if (pos + 1 < source.length() && source.charAt(pos) == '-' && source.charAt(pos + 1) != ']') {
                pos++;
                last = source.charAt(pos++);
                if (last == '\\') last = ((Literal) escape(true)[0]).c;
                if (last < c) throw error("Illegal character range");
            }
            k.add(c, last);
        }
    }
    private int number() {
        int start = pos;
        while (pos < source.length() && Character.isDigit(source.charAt(pos))) pos++;
        if (start == pos) throw error("Illegal repetition");
        return Integer.parseInt(source.substring(start, pos));
    }
    private Node[] quantified(Node[] atom) {
        if (pos >= source.length()) return atom;
        char c = source.charAt(pos);
        int min, max;
        if (c == '*') { min = 0; max = Integer.MAX_VALUE; pos++; }
        else if (c == '+') { min = 1; max = Integer.MAX_VALUE; pos++; }
        else if (c == '?') { min = 0; max = 1; pos++; }
        else if (c == '{') {
            pos++;
            min = number();
            max = min;
            if (pos < source.length() && source.charAt(pos) == ',') {
                pos++;
                max = pos < source.length() && source.charAt(pos) == '}' ? Integer.MAX_VALUE : number();
            }
            if (pos >= source.length() || source.charAt(pos) != '}' || max < min) throw error("Illegal repetition range");
            pos++;
        } else {
            return atom;
        }
        boolean lazy = pos < source.length() && source.charAt(pos) == '?';
        if (lazy) pos++;
        Repeat loop = new Repeat(min, max, lazy);
        loop.body = atom[0];
        atom[1].next = new RepeatBack(loop);
        return new Node[] { loop, loop };
    }

    // ---------------------------------------------------------------- surface
    public static Pattern compile(String regex) { return new Pattern(regex); }
    public static boolean matches(String regex, CharSequence input) { return compile(regex).matcher(input).matches(); }
    public static String quote(String s) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if ("\\[](){}.*+?^$|".indexOf(c) >= 0) sb.append('\\');
            sb.append(c);
        }
        return sb.toString();
    }
    public String pattern() { return source; }
    public String toString() { return source; }
    public Matcher matcher(CharSequence input) { return new Matcher(this, input); }
    public String[] split(CharSequence input) { return split(input, 0); }
    public String[] split(CharSequence input, int limit) {
        java.util.ArrayList<String> parts = new java.util.ArrayList<String>();
        String text = input.toString();
        Matcher m = matcher(text);
        int index = 0;
        while ((limit <= 0 || parts.size() < limit - 1) && m.find()) {
            if (m.end() == 0) continue;  // a zero-width match at the start gives no leading part
            parts.add(text.substring(index, m.start()));
            index = m.end();
        }
        if (index == 0 && parts.isEmpty()) return new String[] { text };
        parts.add(text.substring(index));
        int n = parts.size();
        if (limit == 0) while (n > 0 && parts.get(n - 1).isEmpty()) n--;
        String[] r = new String[n];
        for (int i = 0; i < n; i++) r[i] = parts.get(i);
        return r;
    }
}
