#pragma once

// The processing mark and the stop request of a long import or export. While the work runs, the
// window answers a click on a table only with the question whether to stop; the work asks
// between two lines whether it may go on.
class ProcessingState {
public:
    bool Processing() const { return m_processing; }

    void Begin() {
        m_processing = true;
        m_stopRequest = false;
    }
    // The user answered the stop question with Yes.
    void RequestStop() {
        if (m_processing)
            m_stopRequest = true;
    }
    // Between two lines: false once a stop was asked for. The processing mark goes off at once,
    // so that the window's commands come back while the work winds down.
    bool Continue() {
        if (!m_stopRequest)
            return true;
        m_stopRequest = false;
        m_processing = false;
        return false;
    }
    void End() {
        m_processing = false;
        m_stopRequest = false;
    }

private:
    bool m_processing = false;
    bool m_stopRequest = false;
};
