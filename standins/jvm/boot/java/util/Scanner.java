package java.util;

// Tokens separated by white space, and lines, of a reader, a stream or a text.
public final class Scanner implements java.io.Closeable, Iterator<String> {
    private final java.io.Reader in;
    private final StringBuilder ahead = new StringBuilder();  // read, not yet consumed
    private final char[] chunk = new char[1024];
    private boolean atEnd;

    public Scanner(java.io.InputStream source) { in = new java.io.InputStreamReader(source); }
    public Scanner(java.io.Reader source) { in = source; }
    public Scanner(java.io.File source) throws java.io.FileNotFoundException { in = new java.io.FileReader(source); }
    public Scanner(String text) { in = null; ahead.append(text); atEnd = true; }

    // Makes at least n characters available when the input has them.
    private boolean have(int n) {
        while (ahead.length() < n && !atEnd) {
            int k;
            try {
                k = in.read(chunk, 0, chunk.length);
            } catch (java.io.IOException e) {
                k = -1;
            }
            if (k < 0) atEnd = true;
            else ahead.append(chunk, 0, k);
        }
        return ahead.length() >= n;
    }
    // The start of the next token after white space, reading as needed; -1 at the end.
    private int tokenStart() {
        int i = 0;
        while (have(i + 1) && Character.isWhitespace(ahead.charAt(i))) i++;
        return have(i + 1) ? i : -1;
    }
    private int tokenEnd(int start) {
        int i = start;
        while (have(i + 1) && !Character.isWhitespace(ahead.charAt(i))) i++;
        return i;
    }
    private String peekToken() {
        int start = tokenStart();
        return start < 0 ? null : ahead.substring(start, tokenEnd(start));
    }
    public boolean hasNext() { return tokenStart() >= 0; }
    public String next() {
        int start = tokenStart();
        if (start < 0) throw new NoSuchElementException();
        int end = tokenEnd(start);
        String token = ahead.substring(start, end);
        ahead.delete(0, end);
        return token;
    }
    private static final int INT = 0, LONG = 1, DOUBLE = 2;
    // The next token read as a number of the kind; NumberFormatException when it is not one.
    private static Number parse(String t, int kind) {
        if (kind == INT) return Integer.valueOf(Integer.parseInt(t));
        if (kind == LONG) return Long.valueOf(Long.parseLong(t));
        return Double.valueOf(Double.parseDouble(t));
    }
    private boolean hasNextOf(int kind) {
        String t = peekToken();
        if (t == null) return false;
        try {
            parse(t, kind);
            return true;
        } catch (NumberFormatException e) {
            return false;
        }
    }
    private Number nextOf(int kind) {
        String t = peekToken();
        if (t == null) throw new NoSuchElementException();
        Number v;
        try {
            v = parse(t, kind);
        } catch (NumberFormatException e) {
            throw new InputMismatchException("For input string: \"" + t + "\"");
        }
        next();
        return v;
    }
    public boolean hasNextInt() { return hasNextOf(INT); }
    public boolean hasNextLong() { return hasNextOf(LONG); }
    public boolean hasNextDouble() { return hasNextOf(DOUBLE); }
    public int nextInt() { return nextOf(INT).intValue(); }
    public long nextLong() { return nextOf(LONG).longValue(); }
    public double nextDouble() { return nextOf(DOUBLE).doubleValue(); }
    public boolean hasNextLine() { return have(1); }
    // The rest of the current line without its end ("\n", "\r\n" or "\r").
    public String nextLine() {
        if (!have(1)) throw new NoSuchElementException("No line found");
        int i = 0;
        while (have(i + 1) && ahead.charAt(i) != '\n' && ahead.charAt(i) != '\r') i++;
        String line = ahead.substring(0, i);
        int skip = i;
        if (have(i + 1)) {
            skip = i + 1;
            if (ahead.charAt(i) == '\r' && have(i + 2) && ahead.charAt(i + 1) == '\n') skip = i + 2;
        }
        ahead.delete(0, skip);
        return line;
    }
    public void remove() { throw new UnsupportedOperationException(); }
    public void close() {
        try {
            if (in != null) in.close();
        } catch (java.io.IOException e) {
            // nothing to report: the scanner is done with its input
        }
        atEnd = true;
    }
}
